#include "platform/mask.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/image.h"
#include "platform/fmath.h"

namespace wp {

namespace {

// Finds the smallest box around the set pixels. The upper bounds are exclusive: a single pixel at
// (3, 2) gives x from 3 to 4 and y from 2 to 3.
void computeBounds(MaskBits& m) {
    m.bx0 = m.w;
    m.by0 = m.h;
    m.bx1 = 0;
    m.by1 = 0;
    for (int j = 0; j < m.h; ++j)
        for (int i = 0; i < m.w; ++i)
            if (m.bits[std::size_t(j) * m.w + i]) {
                m.bx0 = std::min(m.bx0, i);
                m.by0 = std::min(m.by0, j);
                m.bx1 = std::max(m.bx1, i + 1);
                m.by1 = std::max(m.by1, j + 1);
            }
    // With no pixel set the starting values remain inverted, so they are folded to an all-zero
    // box.
    if (m.bx1 <= m.bx0) m.bx0 = m.by0 = m.bx1 = m.by1 = 0;
}

}  // namespace

std::shared_ptr<const MaskBits> MaskBits::fromImage(const Image& img, double xorig, double yorig) {
    auto m = std::make_shared<MaskBits>();
    m->w = img.w;
    m->h = img.h;
    m->xorig = xorig;
    m->yorig = yorig;
    m->bits.resize(std::size_t(img.w) * img.h);
    bool all = true;
    for (std::size_t k = 0; k < m->bits.size(); ++k) {
        // The top byte of a pixel decides: anything but zero counts as covered, however faint.
        m->bits[k] = (img.px[k] >> 24) != 0;
        all = all && m->bits[k];
    }
    // Has to run before the bits are dropped, because it reads them.
    computeBounds(*m);
    if (all && !m->bits.empty()) {
        m->solid = true;
        m->bits.clear();
    }
    return m;
}

// Negative sizes become 0. No bits are stored, so the bounds are set directly from the size, and a
// side of 0 empties both.
std::shared_ptr<const MaskBits> MaskBits::rect(int w, int h, double xorig, double yorig) {
    auto m = std::make_shared<MaskBits>();
    m->w = std::max(0, w);
    m->h = std::max(0, h);
    m->xorig = xorig;
    m->yorig = yorig;
    m->solid = true;
    m->bx1 = m->w;
    m->by1 = m->h;
    if (m->w == 0 || m->h == 0) m->bx1 = m->by1 = 0;
    return m;
}

std::shared_ptr<const MaskBits> MaskBits::polygon(const std::vector<double>& xy) {
    auto m = std::make_shared<MaskBits>();
    std::size_t n = xy.size() / 2;
    // Fewer than three points enclose nothing, and the default mask is returned.
    if (n < 3) return m;
    double minx = xy[0], maxx = xy[0], miny = xy[1], maxy = xy[1];
    for (std::size_t k = 0; k < n; ++k) {
        minx = std::min(minx, xy[2 * k]);
        maxx = std::max(maxx, xy[2 * k]);
        miny = std::min(miny, xy[2 * k + 1]);
        maxy = std::max(maxy, xy[2 * k + 1]);
    }
    // The grid is widened to whole units around the polygon. For x from 2.3 to 5.1, ox is 2 and
    // the width is 6 - 2 = 4. The origin becomes -2, so a point 2 units right of the placement
    // falls in column 0.
    int ox = int(std::floor(minx)), oy = int(std::floor(miny));
    m->w = int(std::ceil(maxx)) - ox;
    m->h = int(std::ceil(maxy)) - oy;
    m->xorig = -ox;
    m->yorig = -oy;
    m->bits.assign(std::size_t(m->w) * m->h, 0);
    // Even-odd fill of pixel centres.
    for (int j = 0; j < m->h; ++j) {
        double py = oy + j + 0.5;
        for (int i = 0; i < m->w; ++i) {
            double px = ox + i + 0.5;
            bool in = false;
            for (std::size_t a = 0, b = n - 1; a < n; b = a++) {
                double xa = xy[2 * a], ya = xy[2 * a + 1], xb = xy[2 * b], yb = xy[2 * b + 1];
                // The first test picks edges whose ends lie on different sides of the row's centre
                // line. It also rules out horizontal edges, whose yb - ya would divide by zero.
                // Each crossing to the right of the centre flips the answer.
                if ((ya > py) != (yb > py) && px < (xb - xa) * (py - ya) / (yb - ya) + xa) in = !in;
            }
            m->bits[std::size_t(j) * m->w + i] = in;
        }
    }
    computeBounds(*m);
    return m;
}

void PlacedMask::toLocal(double px, double py, double& u, double& v) const {
    double dx = px - x, dy = py - y;
    if (angle == 0) {
        u = mask->xorig + dx / xscale;
        v = mask->yorig + dy / yscale;
        return;
    }
    double s, c;
    fm::sinCosDegrees(angle, s, c);
    double ru = dx * c - dy * s;
    double rv = dx * s + dy * c;
    u = mask->xorig + ru / xscale;
    v = mask->yorig + rv / yscale;
}

PlacedMask::Box PlacedMask::bbox() const {
    double s, c;
    fm::sinCosDegrees(angle, s, c);
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    const double us[2] = {double(mask->bx0), double(mask->bx1)};
    const double vs[2] = {double(mask->by0), double(mask->by1)};
    for (double u : us)
        for (double v : vs) {
            double lu = (u - mask->xorig) * xscale, lv = (v - mask->yorig) * yscale;
            double wx = x + lu * c + lv * s;
            double wy = y - lu * s + lv * c;
            l = std::min(l, wx);
            r = std::max(r, wx);
            t = std::min(t, wy);
            b = std::max(b, wy);
        }
    return {l, t, r, b};
}

bool PlacedMask::containsPoint(double px, double py) const {
    if (!mask || mask->empty() || xscale == 0 || yscale == 0) return false;
    double u, v;
    toLocal(px, py, u, v);
    // Rounding down keeps -0.5 in cell -1; a plain cast would pull it into cell 0.
    return mask->test(int(std::floor(u)), int(std::floor(v)));
}

bool PlacedMask::crossesSegment(double x1, double y1, double x2, double y2) const {
    if (!mask || mask->empty() || xscale == 0 || yscale == 0) return false;
    double u0, v0, u1, v1;
    toLocal(x1, y1, u0, v0);
    toLocal(x2, y2, u1, v1);
    // Clip to the set-pixel bounds, then walk the grid cells the segment passes through.
    double du = u1 - u0, dv = v1 - v0;
    double t0 = 0, t1 = 1;
    auto clip = [&](double p, double q) {
        if (p == 0) return q >= 0;
        double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    const double eps = 1e-9;
    if (!clip(-du, u0 - mask->bx0) || !clip(du, (mask->bx1 - eps) - u0) || !clip(-dv, v0 - mask->by0) ||
        !clip(dv, (mask->by1 - eps) - v0))
        return false;
    if (mask->solid) return true;
    double su = u0 + du * t0, sv = v0 + dv * t0;
    double eu = u0 + du * t1, ev = v0 + dv * t1;
    int i = int(std::floor(su)), j = int(std::floor(sv));
    int ie = int(std::floor(eu)), je = int(std::floor(ev));
    double ddu = eu - su, ddv = ev - sv;
    int stepI = ddu > 0 ? 1 : (ddu < 0 ? -1 : 0);
    int stepJ = ddv > 0 ? 1 : (ddv < 0 ? -1 : 0);
    double tMaxU = stepI > 0   ? (std::floor(su) + 1 - su) / ddu
                   : stepI < 0 ? (su - std::floor(su)) / -ddu
                               : 1e300;
    double tMaxV = stepJ > 0   ? (std::floor(sv) + 1 - sv) / ddv
                   : stepJ < 0 ? (sv - std::floor(sv)) / -ddv
                               : 1e300;
    double tDeltaU = stepI != 0 ? 1.0 / std::abs(ddu) : 1e300;
    double tDeltaV = stepJ != 0 ? 1.0 / std::abs(ddv) : 1e300;
    int guard = std::abs(ie - i) + std::abs(je - j) + 2;
    while (guard-- > 0) {
        if (mask->test(i, j)) return true;
        if (i == ie && j == je) break;
        if (tMaxU < tMaxV) {
            i += stepI;
            tMaxU += tDeltaU;
        } else {
            j += stepJ;
            tMaxV += tDeltaV;
        }
    }
    return false;
}

// The rectangle's corners may come in either order. Touching edges don't count as overlap, and on
// the sampled path neither does a common area that contains no pixel centre.
bool PlacedMask::overlapsRect(double left, double top, double right, double bottom) const {
    if (!mask || mask->empty() || xscale == 0 || yscale == 0) return false;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    Box bb = bbox();
    double l = std::max(bb.left, left), t = std::max(bb.top, top);
    double r = std::min(bb.right, right), b = std::min(bb.bottom, bottom);
    if (l >= r || t >= b) return false;
    if (mask->solid && axisAligned()) return true;
    // Sample the room's pixel grid inside the overlap.
    for (double py = std::floor(t) + 0.5; py < b; py += 1)
        for (double px = std::floor(l) + 0.5; px < r; px += 1)
            if (px >= l && py >= t && containsPoint(px, py)) return true;
    return false;
}

// Symmetric in the two masks. Two solid, axis-aligned masks fill their boxes, so the box test
// alone settles them.
bool PlacedMask::overlaps(const PlacedMask& o) const {
    if (!mask || !o.mask || mask->empty() || o.mask->empty()) return false;
    if (xscale == 0 || yscale == 0 || o.xscale == 0 || o.yscale == 0) return false;
    Box a = bbox(), b = o.bbox();
    double l = std::max(a.left, b.left), t = std::max(a.top, b.top);
    double r = std::min(a.right, b.right), bt = std::min(a.bottom, b.bottom);
    if (l >= r || t >= bt) return false;
    if (mask->solid && o.mask->solid && axisAligned() && o.axisAligned()) return true;
    // Starts at the centre of the pixel holding the corner, which may lie just outside: with l at
    // 2.6 the first centre, 2.5, is skipped and 3.5 is tested.
    for (double py = std::floor(t) + 0.5; py < bt; py += 1)
        for (double px = std::floor(l) + 0.5; px < r; px += 1)
            if (px >= l && py >= t && containsPoint(px, py) && o.containsPoint(px, py)) return true;
    return false;
}

// At most one of the two differences per axis is positive for well-formed boxes, and overlap on an
// axis gives 0. Boxes 3 apart in x and 4 apart in y are 5 apart; touching or overlapping boxes
// give 0.
double boxGap(const PlacedMask::Box& a, const PlacedMask::Box& b) {
    double dx = std::max(0.0, std::max(a.left - b.right, b.left - a.right));
    double dy = std::max(0.0, std::max(a.top - b.bottom, b.top - a.bottom));
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace wp
