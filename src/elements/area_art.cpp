#include "elements/area_art.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/canvas.h"
#include "platform/draw/sprite.h"
#include "platform/game.h"
#include "platform/instance.h"

namespace wp {

namespace {

int wrap(int v, int n) {
    int r = v % n;
    return r < 0 ? r + n : r;
}

}  // namespace

const Image& AreaArt::laid(const MaskBits& m, double sx, double sy, const Sprite& tile, int frame,
                           const AreaLook& look) {
    if (&m != mask_ || &tile != tile_ || sx != sx_ || sy != sy_ || look.mirror != mirror_) {
        frames_.clear();
        mask_ = &m;
        tile_ = &tile;
        sx_ = sx;
        sy_ = sy;
        mirror_ = look.mirror;
    }
    auto it = frames_.find(frame);
    if (it != frames_.end()) return it->second;

    int w = std::max(1, int(std::ceil(m.w * sx))), h = std::max(1, int(std::ceil(m.h * sy)));
    auto inside = [&](int i, int j) {
        if (i < 0 || j < 0 || i >= w || j >= h) return false;
        return m.test(int(std::floor((i + 0.5) / sx)), int(std::floor((j + 0.5) / sy)));
    };
    const Image& t = tile.frame(frame);
    int capTop = std::min(look.capTop, t.h), capBottom = std::min(look.capBottom, t.h - capTop);
    int middle = std::max(1, t.h - capTop - capBottom);
    Image img(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            if (!inside(i, j)) continue;
            int tu = wrap(look.mirror ? w - 1 - i : i, t.w);
            int up = 0, down = 0;
            while (up < capTop && inside(i, j - up - 1)) ++up;
            while (down < capBottom && inside(i, j + down + 1)) ++down;
            int tv;
            if (up < capTop) tv = up;
            else if (down < capBottom) tv = t.h - 1 - down;
            else tv = capTop + wrap(j - capTop, middle);
            if (!inside(i - 1, j) || !inside(i + 1, j)) tv = 0;
            img.at(i, j) = t.at(tu, tv);
        }
    return frames_.emplace(frame, std::move(img)).first->second;
}

void AreaArt::draw(const Instance& piece, const Sprite& tile, int frame, const AreaLook& look) {
    Canvas& c = piece.g->canvas();
    if (c.target().w == 0 || tile.frames.empty()) return;  // nothing is drawn in a run without pixels
    PlacedMask pm = piece.placedMask();
    if (!pm.mask || pm.mask->empty() || pm.xscale == 0 || pm.yscale == 0) return;
    double sx = std::abs(pm.xscale), sy = std::abs(pm.yscale);
    const Image& img = laid(*pm.mask, sx, sy, tile, frame, look);
    // The picture's top left corner is the mask's (0, 0), carried into the room like the mask.
    double a = pm.angle * 3.14159265358979323846 / 180, s = std::sin(a), co = std::cos(a);
    double lu = -pm.mask->xorig * pm.xscale, lv = -pm.mask->yorig * pm.yscale;
    double ox = pm.x + lu * co + lv * s, oy = pm.y - lu * s + lv * co;
    c.drawImage(img, ox, oy, pm.xscale < 0 ? -1 : 1, pm.yscale < 0 ? -1 : 1, pm.angle);
}

}  // namespace wp
