#include "elements/area_art.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/canvas.h"
#include "platform/draw/sprite.h"
#include "platform/fmath.h"
#include "platform/game.h"
#include "platform/instance.h"

namespace wp {

namespace {

int wrap(int v, int n) {
    int r = v % n;
    return r < 0 ? r + n : r;
}

// The tile rows of the middle (from capTop, middle rows) that differ from its first: the sign.
void signRows(const Image& t, int capTop, int middle, int& first, int& count) {
    first = capTop;
    int last = capTop + middle - 1;
    auto plain = [&](int v) {
        for (int u = 0; u < t.w; ++u)
            if (t.at(u, v) != t.at(u, capTop)) return false;
        return true;
    };
    while (first <= last && plain(first)) ++first;
    while (last >= first && plain(last)) --last;
    // Where all the middle rows are alike, the whole middle counts as the sign, so count is never
    // 0.
    if (first > last) {
        first = capTop;
        last = capTop + middle - 1;
    }
    count = last - first + 1;
}

template <class Inside>
void layWholeSign(Image& img, const Inside& inside, const Image& t, int capTop, int capBottom, bool mirror) {
    int middle = std::max(1, t.h - capTop - capBottom), signFirst = 0, signCount = 0;
    signRows(t, capTop, middle, signFirst, signCount);
    for (int i = 0; i < img.w; ++i) {
        int tu = wrap(mirror ? img.w - 1 - i : i, t.w);
        for (int j = 0; j < img.h;) {
            if (!inside(i, j)) {
                ++j;
                continue;
            }
            // Each unbroken run of a column is laid on its own, so a column with a hole in it gets
            // caps and a sign on both sides of the hole.
            int end = j;
            while (inside(i, end + 1)) ++end;
            int run = end - j + 1;
            for (int k = 0; k < run; ++k) {
                int v = j + k;
                int tv = wholeSignRow(k, run, t.h, capTop, capBottom, signFirst, signCount);
                if (!inside(i - 1, v) || !inside(i + 1, v)) tv = 0;
                img.at(i, v) = t.at(tu, tv);
            }
            j = end + 1;
        }
    }
}

}  // namespace

int wholeSignRow(int k, int run, int tileH, int capTop, int capBottom, int signFirst, int signRows) {
    int middle = std::max(1, tileH - capTop - capBottom);
    int ct = capTop, cb = capBottom;
    // For a tile of 16 rows with caps of 3 and a sign of 6, a run of 14 leaves 8 rows and keeps
    // its caps; a run of 8 would leave 2, so both caps drop to 1 and the sign just fits.
    if (run - ct - cb < signRows) {
        ct = std::min(ct, 1);
        cb = std::min(cb, 1);
    }
    if (k < ct) return k;
    if (run - 1 - k < cb) return tileH - 1 - (run - 1 - k);
    int avail = std::max(1, run - ct - cb), kk = k - ct;
    if (avail >= middle) {
        int whole = avail / middle * middle, off = (avail - whole) / 2;
        int r = kk - off;
        return r >= 0 && r < whole ? capTop + r % middle : capTop;
    }
    if (avail >= signRows) {
        int r = kk - (avail - signRows) / 2;
        return r >= 0 && r < signRows ? signFirst + r : capTop;
    }
    // Too few rows for the sign: its first and last rows and evenly spread ones between.
    if (avail == 1) return signFirst + signRows / 2;
    // Rounds to the nearest row and keeps both ends: 4 rows for a sign of 6 from row 5 show rows
    // 5, 7, 8 and 10. One row alone is answered above, as it would divide by zero here.
    return signFirst + (2 * kk * (signRows - 1) + avail - 1) / (2 * (avail - 1));
}

const Image& AreaArt::laid(const MaskBits& m, double sx, double sy, const Sprite& tile, int frame,
                           const AreaLook& look) {
    if (&m != mask_ || &tile != tile_ || sx != sx_ || sy != sy_ || look.mirror != mirror_ ||
        look.wholeSign != wholeSign_) {
        frames_.clear();
        mask_ = &m;
        tile_ = &tile;
        sx_ = sx;
        sy_ = sy;
        mirror_ = look.mirror;
        wholeSign_ = look.wholeSign;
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
    if (look.wholeSign) {
        layWholeSign(img, inside, t, capTop, capBottom, look.mirror);
        return frames_.emplace(frame, std::move(img)).first->second;
    }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            if (!inside(i, j)) continue;
            int tu = wrap(look.mirror ? w - 1 - i : i, t.w);
            int up = 0, down = 0;
            while (up < capTop && inside(i, j - up - 1)) ++up;
            while (down < capBottom && inside(i, j + down + 1)) ++down;
            int tv;
            if (up < capTop)
                tv = up;
            else if (down < capBottom)
                tv = t.h - 1 - down;
            else
                tv = capTop + wrap(j - capTop, middle);
            if (!inside(i - 1, j) || !inside(i + 1, j)) tv = 0;
            img.at(i, j) = t.at(tu, tv);
        }
    return frames_.emplace(frame, std::move(img)).first->second;
}

void AreaArt::draw(const Instance& piece, const Sprite& tile, int frame, const AreaLook& look) {
    Canvas& c = piece.g->canvas();
    if (c.target().w == 0 || tile.frames.empty()) return;  // nothing is drawn in a run without pixels
    PlacedMask pm = piece.placedMask();
    // A zero scale must stop here because laid divides by it.
    if (!pm.mask || pm.mask->empty() || pm.xscale == 0 || pm.yscale == 0) return;
    double sx = std::abs(pm.xscale), sy = std::abs(pm.yscale);
    const Image& img = laid(*pm.mask, sx, sy, tile, frame, look);
    // The picture's top left corner is the mask's (0, 0), carried into the room like the mask.
    double a = pm.angle * 3.14159265358979323846 / 180, s = fm::sin(a), co = fm::cos(a);
    // The offset from the mask's origin to its corner keeps the sign of the scale, then turns with
    // the piece; y runs downward, so at 90 degrees an offset of (−4, 0) lands 4 below the
    // position.
    double lu = -pm.mask->xorig * pm.xscale, lv = -pm.mask->yorig * pm.yscale;
    double ox = pm.x + lu * co + lv * s, oy = pm.y - lu * s + lv * co;
    // The picture already has the scale's size, so only the flips are passed on.
    c.drawImage(img, ox, oy, pm.xscale < 0 ? -1 : 1, pm.yscale < 0 ? -1 : 1, pm.angle);
}

}  // namespace wp
