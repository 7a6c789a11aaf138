#include "platform/draw/compose.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/draw/blend_ops.h"

namespace wp {

Rect letterbox(int srcW, int srcH, int dstW, int dstH) {
    if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) return {0, 0, std::max(0, dstW), std::max(0, dstH)};
    Rect r;
    if (std::int64_t(dstW) * srcH <= std::int64_t(dstH) * srcW) {
        r.w = dstW;
        r.h = int((std::int64_t(dstW) * srcH * 2 + srcW) / (std::int64_t(srcW) * 2));
    } else {
        r.h = dstH;
        r.w = int((std::int64_t(dstH) * srcW * 2 + srcH) / (std::int64_t(srcH) * 2));
    }
    r.w = std::clamp(r.w, 1, dstW);
    r.h = std::clamp(r.h, 1, dstH);
    r.x = (dstW - r.w) / 2;
    r.y = (dstH - r.h) / 2;
    return r;
}

Rect sharpBox(int srcW, int srcH, int dstW, int dstH) {
    Rect box = letterbox(srcW, srcH, dstW, dstH);
    if (srcW <= 0 || srcH <= 0) return box;
    int n = std::min(dstW / srcW, dstH / srcH);
    if (n < 1 || 4 * n * srcW < 3 * box.w) return box;
    Rect r{(dstW - n * srcW) / 2, (dstH - n * srcH) / 2, n * srcW, n * srcH};
    return r;
}

void windowToSource(const Rect& box, int srcW, int srcH, double wx, double wy, double& sx, double& sy) {
    sx = box.w > 0 ? (wx - box.x) * srcW / box.w : 0;
    sy = box.h > 0 ? (wy - box.y) * srcH / box.h : 0;
}

namespace {

// Source index of each destination pixel centre for a nearest-neighbour scale of n onto m.
void scaleTable(std::vector<int>& tab, int n, int m) {
    tab.resize(std::size_t(m));
    for (int i = 0; i < m; ++i)
        tab[std::size_t(i)] = std::min(n - 1, int((std::int64_t(2 * i + 1) * n) / (std::int64_t(2) * m)));
}

}  // namespace

namespace {

// Whether any of the 8 pixels from p has alpha.
[[gnu::always_inline]] inline bool anyAlpha8(const Rgba* p) {
    std::uint64_t a, b, c, d;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + 2, 8);
    std::memcpy(&c, p + 4, 8);
    std::memcpy(&d, p + 6, 8);
    return ((a | b | c | d) & 0xFF000000FF000000ull) != 0;
}

// Whether every alpha among the 8 pixels from p is 0 or 255 (text, sprites at full opacity).
[[gnu::always_inline]] inline bool onlyOpaqueOrClear8(const Rgba* p) {
    constexpr std::uint64_t kAlpha = 0xFF000000FF000000ull, kTop = 0x0100000001000000ull;
    for (int k = 0; k < 8; k += 2) {
        std::uint64_t v;
        std::memcpy(&v, p + k, 8);
        std::uint64_t a = v & kAlpha;
        if (a != ((a >> 7) & kTop) * 0xFF) return false;
    }
    return true;
}

void blendRow(Rgba* d, const Rgba* g, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        if (!anyAlpha8(g + i)) continue;  // most of the GUI is empty
        if (onlyOpaqueOrClear8(g + i)) {
            // Glyph edges would mispredict a branch per pixel: select without one.
            for (int k = i; k < i + 8; ++k) {
                Rgba m = 0u - (g[k] >> 31);
                d[k] = (g[k] & m) | (d[k] & ~m);
            }
            continue;
        }
        for (int k = i; k < i + 8; ++k)
            if (g[k] >> 24) d[k] = blend::overOpaque(d[k], g[k]);
    }
    for (; i < n; ++i)
        if (g[i] >> 24) d[i] = blend::overOpaque(d[i], g[i]);
}

[[gnu::always_inline]] inline Rgba opaque(Rgba w, Rgba bg) { return (w >> 24) == 255 ? w : blend::overOpaque(bg, w); }

// One world row scaled to the letterbox width.
void expandRow(Rgba* d, const Rgba* w, int srcW, int dstW, const std::vector<int>& tab, Rgba bg) {
    if (dstW == 2 * srcW) {
        for (int i = 0; i < srcW; ++i) {
            std::uint64_t v = opaque(w[i], bg);
            v |= v << 32;
            std::memcpy(d + 2 * i, &v, 8);
        }
    } else if (dstW == srcW) {
        for (int i = 0; i < srcW; ++i) d[i] = opaque(w[i], bg);
    } else {
        for (int i = 0; i < dstW; ++i) d[i] = opaque(w[tab[std::size_t(i)]], bg);
    }
}

}  // namespace

namespace {

void compose(const Image& world, const Image& gui, const Canvas* spans, Rgba background, int winW, int winH,
             Image& out, bool sharp) {
    winW = std::max(0, winW);
    winH = std::max(0, winH);
    if (out.w != winW || out.h != winH) out = Image(winW, winH);
    const Rgba bg = background | 0xFF000000u;
    if (world.w <= 0 || world.h <= 0 || winW == 0 || winH == 0) {
        blend::fillPixels(out.px.data(), out.px.size(), bg);
        return;
    }
    Rect box = sharp ? sharpBox(world.w, world.h, winW, winH) : letterbox(world.w, world.h, winW, winH);
    // Border: whole rows above and below, then the left and right margins.
    blend::fillPixels(out.px.data(), std::size_t(box.y) * winW, bg);
    blend::fillPixels(out.px.data() + std::size_t(box.y + box.h) * winW,
                      std::size_t(winH - box.y - box.h) * winW, bg);

    static thread_local std::vector<int> wx, wy, gx, gy;
    scaleTable(wx, world.w, box.w);
    scaleTable(wy, world.h, box.h);
    const bool hasGui = gui.w > 0 && gui.h > 0;
    const bool guiSame = hasGui && gui.w == box.w && gui.h == box.h;
    if (hasGui && !guiSame) {
        scaleTable(gx, gui.w, box.w);
        scaleTable(gy, gui.h, box.h);
    }
    for (int j = 0; j < box.h; ++j) {
        Rgba* row = &out.px[std::size_t(box.y + j) * winW];
        blend::fillPixels(row, std::size_t(box.x), bg);
        blend::fillPixels(row + box.x + box.w, std::size_t(winW - box.x - box.w), bg);
        Rgba* d = row + box.x;
        const int sy = wy[std::size_t(j)];
        // A world row is scaled once; the window rows that repeat it get a copy
        // before the GUI is blended over.
        if (j == 0 || wy[std::size_t(j - 1)] != sy)
            expandRow(d, &world.px[std::size_t(sy) * world.w], world.w, box.w, wx, bg);
        if (j + 1 < box.h && wy[std::size_t(j + 1)] == sy) std::memcpy(d + winW, d, std::size_t(box.w) * sizeof(Rgba));
        if (!hasGui) continue;
        if (guiSame) {
            int x0 = 0, x1 = box.w;
            if (spans && !spans->dirtySpan(j, x0, x1)) continue;
            blendRow(d + x0, &gui.px[std::size_t(j) * gui.w + x0], x1 - x0);
        } else {
            int x0, x1;
            if (spans && !spans->dirtySpan(gy[std::size_t(j)], x0, x1)) continue;
            const Rgba* g = &gui.px[std::size_t(gy[std::size_t(j)]) * gui.w];
            const int* gt = gx.data();
            for (int i = 0; i < box.w; ++i) {
                Rgba p = g[gt[i]];
                if (p >> 24) d[i] = blend::overOpaque(d[i], p);
            }
        }
    }
}

}  // namespace

void composeWindow(const Image& world, const Image& gui, Rgba background, int winW, int winH, Image& out,
                   bool sharp) {
    compose(world, gui, nullptr, background, winW, winH, out, sharp);
}

void composeWindow(const Image& world, const Canvas& gui, Rgba background, int winW, int winH, Image& out,
                   bool sharp) {
    bool sparse = gui.tracking() && (gui.clearColour() >> 24) == 0;
    compose(world, gui.target(), sparse ? &gui : nullptr, background, winW, winH, out, sharp);
}

}  // namespace wp
