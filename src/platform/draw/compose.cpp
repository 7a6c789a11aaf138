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

// Source index of each destination pixel centre for a nearest-neighbour scale of n onto m. A table
// made for the same n and m (madeFor holds its n) is kept.
void scaleTable(std::vector<int>& tab, int n, int m, int& madeFor) {
    if (madeFor == n && tab.size() == std::size_t(m)) return;
    madeFor = n;
    tab.resize(std::size_t(m));
    for (int i = 0; i < m; ++i)
        tab[std::size_t(i)] = std::min(n - 1, int((std::int64_t(2 * i + 1) * n) / (std::int64_t(2) * m)));
}

}  // namespace

namespace {

using blend::anySoft, blend::load4, blend::selectOver, blend::store4, blend::V4;

// The GUI blended over a window row. Where every GUI alpha of 8 pixels is 0 or 255 (text, sprites at
// full opacity) this is a select by the alpha's top bit, without a branch per pixel.
void blendRow(Rgba* d, const Rgba* g, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const V4 g0 = load4(g + i), g1 = load4(g + i + 4);
        if (!anySoft(g0, g1)) {
            store4(d + i, selectOver(g0, load4(d + i)));
            store4(d + i + 4, selectOver(g1, load4(d + i + 4)));
            continue;
        }
        for (int k = i; k < i + 8; ++k)
            if (g[k] >> 24) d[k] = blend::overOpaque(d[k], g[k]);
    }
    for (; i < n; ++i)
        if (g[i] >> 24) d[i] = blend::overOpaque(d[i], g[i]);
}

[[gnu::always_inline]] inline Rgba opaque(Rgba w, Rgba bg) {
    return (w >> 24) == 255 ? w : blend::overOpaque(bg, w);
}

// One world row scaled to the letterbox width. Runs of opaque pixels (most of a world) are
// copied without the blend onto the background.
void expandRow(Rgba* d, const Rgba* w, int srcW, int dstW, const std::vector<int>& tab, Rgba bg) {
    if (dstW == 2 * srcW) {
        int i = 0;
        for (; i + 8 <= srcW; i += 8) {
            const V4 a = load4(w + i), b = load4(w + i + 4);
            if (blend::anyLane(((a & b) >> 24) ^ 0xFFu)) {
                for (int k = i; k < i + 8; ++k) d[2 * k] = d[2 * k + 1] = opaque(w[k], bg);
                continue;
            }
            store4(d + 2 * i, __builtin_shufflevector(a, a, 0, 0, 1, 1));
            store4(d + 2 * i + 4, __builtin_shufflevector(a, a, 2, 2, 3, 3));
            store4(d + 2 * i + 8, __builtin_shufflevector(b, b, 0, 0, 1, 1));
            store4(d + 2 * i + 12, __builtin_shufflevector(b, b, 2, 2, 3, 3));
        }
        for (; i < srcW; ++i) d[2 * i] = d[2 * i + 1] = opaque(w[i], bg);
    } else if (dstW == srcW) {
        int i = 0;
        for (; i + 8 <= srcW; i += 8) {
            const V4 a = load4(w + i), b = load4(w + i + 4);
            if (blend::anyLane(((a & b) >> 24) ^ 0xFFu)) {
                for (int k = i; k < i + 8; ++k) d[k] = opaque(w[k], bg);
                continue;
            }
            store4(d + i, a);
            store4(d + i + 4, b);
        }
        for (; i < srcW; ++i) d[i] = opaque(w[i], bg);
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
    int wxFor = -1, wyFor = -1, gxFor = -1, gyFor = -1;  // the source sizes the tables were made for

    void set(const Image& world, const Image& gui, Rgba background, int winW, int winH, bool sharp) {
        bg = background | 0xFF000000u;
        box = sharp ? sharpBox(world.w, world.h, winW, winH) : letterbox(world.w, world.h, winW, winH);
        scaleTable(wx, world.w, box.w, wxFor);
        scaleTable(wy, world.h, box.h, wyFor);
        hasGui = gui.w > 0 && gui.h > 0;
        guiSame = hasGui && gui.w == box.w && gui.h == box.h;
        if (hasGui && !guiSame) {
            scaleTable(gx, gui.w, box.w, gxFor);
            scaleTable(gy, gui.h, box.h, gyFor);
        }
    }
    int guiRow(int j) const { return guiSame ? j : gy[std::size_t(j)]; }

    // Window rows box.y + j0 … box.y + j1 - 1: margins, the world row scaled, the GUI blended over.
    // Each world row is scaled once, into the first window row that shows it; the others copy that
    // row before the GUI is blended over any of them.
    void rows(const Image& world, const Image& gui, const Canvas* spans, Image& out, int j0, int j1) const {
        const int winW = out.w;
        const std::size_t rowBytes = std::size_t(box.w) * sizeof(Rgba);
        for (int j = j0; j < j1;) {
            const int sy = wy[std::size_t(j)];
            int k = j + 1;
            while (k < j1 && wy[std::size_t(k)] == sy) ++k;
            Rgba* first = &out.px[std::size_t(box.y + j) * winW + box.x];
            expandRow(first, &world.px[std::size_t(sy) * world.w], world.w, box.w, wx, bg);
            for (int r = j + 1; r < k; ++r) std::memcpy(first + std::size_t(r - j) * winW, first, rowBytes);
            for (int r = j; r < k; ++r) {
                Rgba* row = &out.px[std::size_t(box.y + r) * winW];
                blend::fillPixels(row, std::size_t(box.x), bg);
                blend::fillPixels(row + box.x + box.w, std::size_t(winW - box.x - box.w), bg);
                if (hasGui) gui_(gui, spans, row + box.x, r);
            }
            j = k;
        }
    }

    // The GUI blended over window row box.y + j, whose world part d is drawn.
    void gui_(const Image& gui, const Canvas* spans, Rgba* d, int j) const {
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
    lay.rows(world, gui, spans, out, 0, lay.box.h);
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
                           bool sharp, const std::vector<char>* worldRows, bool guiUnchanged) {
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
        k.lay.rows(world, gui, sparse ? &canvas : nullptr, image_, 0, k.lay.box.h);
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
    // World rows that differ from the last frame's (among those that can).
    k.worldChanged.assign(std::size_t(world.h), 0);
    const std::size_t wrow = std::size_t(world.w) * sizeof(Rgba);
    const bool hinted = worldRows && worldRows->size() == std::size_t(world.h);
    for (int y = 0; y < world.h; ++y) {
        if (hinted && !(*worldRows)[std::size_t(y)]) continue;
        const Rgba* now = &world.px[std::size_t(y) * world.w];
        Rgba* last = &k.world.px[std::size_t(y) * world.w];
        if (std::memcmp(now, last, wrow) != 0) {
            std::memcpy(last, now, wrow);
            k.worldChanged[std::size_t(y)] = 1;
        }
    }
    // GUI rows that differ: outside the columns drawn this frame and last, both are clear.
    k.guiChanged.assign(std::size_t(gui.h), 0);
    for (int y = 0; y < gui.h && !guiUnchanged; ++y) {
        int a, b;
        spanOf(y, a, b);
        int& la = k.gx0[std::size_t(y)];
        int& lb = k.gx1[std::size_t(y)];
        int u0 = a < b ? (la < lb ? std::min(a, la) : a) : la,
            u1 = a < b ? (la < lb ? std::max(b, lb) : b) : lb;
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
    const Layout& lay = k.lay;
    for (int j = 0; j < lay.box.h;) {
        auto dirty = [&](int r) {
            return k.worldChanged[std::size_t(lay.wy[std::size_t(r)])] ||
                   (lay.hasGui && k.guiChanged[std::size_t(lay.guiRow(r))]);
        };
        if (!dirty(j)) {
            ++j;
            continue;
        }
        int e = j + 1;
        while (e < lay.box.h && dirty(e)) ++e;
        lay.rows(world, gui, sparse ? &canvas : nullptr, image_, j, e);
        changed_.push_back({lay.box.y + j, lay.box.y + e});
        j = e;
    }
}

}  // namespace wp
