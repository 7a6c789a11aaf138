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

// One composition's layout: where the world goes in the window, and which source row and column
// each window pixel shows.
struct Layout {
    Rect box;
    bool hasGui = false, guiSame = false;
    Rgba bg = 0;
    std::vector<int> wx, wy, gx, gy;

    void set(const Image& world, const Image& gui, Rgba background, int winW, int winH, bool sharp) {
        bg = background | 0xFF000000u;
        box = sharp ? sharpBox(world.w, world.h, winW, winH) : letterbox(world.w, world.h, winW, winH);
        scaleTable(wx, world.w, box.w);
        scaleTable(wy, world.h, box.h);
        hasGui = gui.w > 0 && gui.h > 0;
        guiSame = hasGui && gui.w == box.w && gui.h == box.h;
        if (hasGui && !guiSame) {
            scaleTable(gx, gui.w, box.w);
            scaleTable(gy, gui.h, box.h);
        }
    }
    int guiRow(int j) const { return guiSame ? j : gy[std::size_t(j)]; }
    std::vector<Rgba> scaled;  // the world row last scaled
    int lastSy = -1;

    // Window row box.y + j: margins, the world row scaled, the GUI blended over. A world row is
    // scaled once per pass (begin() starts one); the window rows that repeat it copy it.
    void begin() { lastSy = -1; }
    void row(const Image& world, const Image& gui, const Canvas* spans, Image& out, int j) {
        const int winW = out.w;
        Rgba* row = &out.px[std::size_t(box.y + j) * winW];
        blend::fillPixels(row, std::size_t(box.x), bg);
        blend::fillPixels(row + box.x + box.w, std::size_t(winW - box.x - box.w), bg);
        Rgba* d = row + box.x;
        const int sy = wy[std::size_t(j)];
        if (sy != lastSy) {
            scaled.resize(std::size_t(box.w));
            expandRow(scaled.data(), &world.px[std::size_t(sy) * world.w], world.w, box.w, wx, bg);
            lastSy = sy;
        }
        std::memcpy(d, scaled.data(), std::size_t(box.w) * sizeof(Rgba));
        if (!hasGui) return;
        if (guiSame) {
            int x0 = 0, x1 = box.w;
            if (spans && !spans->dirtySpan(j, x0, x1)) return;
            blendRow(d + x0, &gui.px[std::size_t(j) * gui.w + x0], x1 - x0);
        } else {
            int x0, x1;
            if (spans && !spans->dirtySpan(gy[std::size_t(j)], x0, x1)) return;
            const Rgba* g = &gui.px[std::size_t(gy[std::size_t(j)]) * gui.w];
            const int* gt = gx.data();
            for (int i = 0; i < box.w; ++i) {
                Rgba p = g[gt[i]];
                if (p >> 24) d[i] = blend::overOpaque(d[i], p);
            }
        }
    }

    // The rows above and below the box.
    void border(Image& out) const {
        blend::fillPixels(out.px.data(), std::size_t(box.y) * out.w, bg);
        blend::fillPixels(out.px.data() + std::size_t(box.y + box.h) * out.w,
                          std::size_t(out.h - box.y - box.h) * out.w, bg);
    }
};

void compose(const Image& world, const Image& gui, const Canvas* spans, Rgba background, int winW, int winH,
             Image& out, bool sharp) {
    winW = std::max(0, winW);
    winH = std::max(0, winH);
    if (out.w != winW || out.h != winH) out = Image(winW, winH);
    if (world.w <= 0 || world.h <= 0 || winW == 0 || winH == 0) {
        blend::fillPixels(out.px.data(), out.px.size(), background | 0xFF000000u);
        return;
    }
    static thread_local Layout lay;
    lay.set(world, gui, background, winW, winH, sharp);
    lay.border(out);
    lay.begin();
    for (int j = 0; j < lay.box.h; ++j) lay.row(world, gui, spans, out, j);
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

// What the last update saw: the layout, and copies of the world and of the GUI where it had
// pixels, with the GUI columns drawn on in each row.
struct WindowPicture::Kept {
    Layout lay;
    Image world, gui;
    std::vector<int> gx0, gx1;
    Rgba background = 0;
    bool sharp = false;
    std::vector<char> worldChanged, guiChanged;
};

WindowPicture::WindowPicture() : kept_(std::make_unique<Kept>()) {}
WindowPicture::~WindowPicture() = default;

void WindowPicture::update(const Image& world, const Canvas& canvas, Rgba background, int winW, int winH,
                           bool sharp) {
    winW = std::max(0, winW);
    winH = std::max(0, winH);
    Kept& k = *kept_;
    const Image& gui = canvas.target();
    const bool sparse = canvas.tracking() && (canvas.clearColour() >> 24) == 0;
    changed_.clear();
    if (world.w <= 0 || world.h <= 0 || winW == 0 || winH == 0) {
        compose(world, gui, nullptr, background, winW, winH, image_, sharp);
        if (winH > 0) changed_.push_back({0, winH});
        valid_ = false;
        return;
    }
    // The GUI columns this frame drew on in row y (the whole row when that is not known).
    auto spanOf = [&](int y, int& x0, int& x1) {
        x0 = 0, x1 = gui.w;
        if (sparse && !canvas.dirtySpan(y, x0, x1)) x0 = x1 = 0;
    };
    const bool full = !valid_ || image_.w != winW || image_.h != winH || k.background != background ||
                      k.sharp != sharp || k.world.w != world.w || k.world.h != world.h || k.gui.w != gui.w ||
                      k.gui.h != gui.h;
    if (full) {
        if (image_.w != winW || image_.h != winH) image_ = Image(winW, winH);
        k.lay.set(world, gui, background, winW, winH, sharp);
        k.lay.border(image_);
        k.lay.begin();
        for (int j = 0; j < k.lay.box.h; ++j) k.lay.row(world, gui, sparse ? &canvas : nullptr, image_, j);
        k.world = world;
        k.gui = gui;
        k.gx0.resize(std::size_t(gui.h));
        k.gx1.resize(std::size_t(gui.h));
        for (int y = 0; y < gui.h; ++y) spanOf(y, k.gx0[std::size_t(y)], k.gx1[std::size_t(y)]);
        k.background = background;
        k.sharp = sharp;
        changed_.push_back({0, winH});
        valid_ = true;
        return;
    }
    // World rows that differ from the last frame's.
    k.worldChanged.assign(std::size_t(world.h), 0);
    const std::size_t wrow = std::size_t(world.w) * sizeof(Rgba);
    for (int y = 0; y < world.h; ++y) {
        const Rgba* now = &world.px[std::size_t(y) * world.w];
        Rgba* last = &k.world.px[std::size_t(y) * world.w];
        if (std::memcmp(now, last, wrow) != 0) {
            std::memcpy(last, now, wrow);
            k.worldChanged[std::size_t(y)] = 1;
        }
    }
    // GUI rows that differ: outside the columns drawn this frame and last, both are clear.
    k.guiChanged.assign(std::size_t(gui.h), 0);
    for (int y = 0; y < gui.h; ++y) {
        int a, b;
        spanOf(y, a, b);
        int& la = k.gx0[std::size_t(y)];
        int& lb = k.gx1[std::size_t(y)];
        int u0 = a < b ? (la < lb ? std::min(a, la) : a) : la, u1 = a < b ? (la < lb ? std::max(b, lb) : b) : lb;
        la = a, lb = b;
        if (u0 >= u1) continue;
        const Rgba* now = &gui.px[std::size_t(y) * gui.w + u0];
        Rgba* last = &k.gui.px[std::size_t(y) * gui.w + u0];
        const std::size_t n = std::size_t(u1 - u0) * sizeof(Rgba);
        if (std::memcmp(now, last, n) != 0) {
            std::memcpy(last, now, n);
            k.guiChanged[std::size_t(y)] = 1;
        }
    }
    Layout& lay = k.lay;
    lay.begin();
    for (int j = 0; j < lay.box.h; ++j) {
        bool dirty = k.worldChanged[std::size_t(lay.wy[std::size_t(j)])] ||
                     (lay.hasGui && k.guiChanged[std::size_t(lay.guiRow(j))]);
        if (!dirty) continue;
        lay.row(world, gui, sparse ? &canvas : nullptr, image_, j);
        const int y = lay.box.y + j;
        if (!changed_.empty() && changed_.back().y1 == y)
            changed_.back().y1 = y + 1;
        else
            changed_.push_back({y, y + 1});
    }
}

}  // namespace wp
