#include "platform/draw/compose.h"

#include <algorithm>
#include <cmath>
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

void composeWindow(const Image& world, const Image& gui, Rgba background, int winW, int winH, Image& out) {
    winW = std::max(0, winW);
    winH = std::max(0, winH);
    if (out.w != winW || out.h != winH) out = Image(winW, winH);
    const Rgba bg = background | 0xFF000000u;
    if (world.w <= 0 || world.h <= 0) {
        std::fill(out.px.begin(), out.px.end(), bg);
        return;
    }
    Rect box = letterbox(world.w, world.h, winW, winH);
    // Border: whole rows above and below, then the left and right margins.
    std::fill(out.px.begin(), out.px.begin() + std::size_t(box.y) * winW, bg);
    std::fill(out.px.begin() + std::size_t(box.y + box.h) * winW, out.px.end(), bg);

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
        std::fill(row, row + box.x, bg);
        std::fill(row + box.x + box.w, row + winW, bg);
        Rgba* d = row + box.x;
        const Rgba* wrow = &world.px[std::size_t(wy[std::size_t(j)]) * world.w];
        const int* wt = wx.data();
        for (int i = 0; i < box.w; ++i) {
            Rgba w = wrow[wt[i]];
            d[i] = (w >> 24) == 255 ? w : blend::overOpaque(bg, w);
        }
        if (!hasGui) continue;
        if (guiSame) {
            const Rgba* g = &gui.px[std::size_t(j) * gui.w];
            for (int i = 0; i < box.w; ++i)
                if (g[i] >> 24) d[i] = blend::overOpaque(d[i], g[i]);
        } else {
            const Rgba* g = &gui.px[std::size_t(gy[std::size_t(j)]) * gui.w];
            const int* gt = gx.data();
            for (int i = 0; i < box.w; ++i) {
                Rgba p = g[gt[i]];
                if (p >> 24) d[i] = blend::overOpaque(d[i], p);
            }
        }
    }
}

}  // namespace wp
