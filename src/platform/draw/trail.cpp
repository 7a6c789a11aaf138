/*
 * Draws the ribbon from a list of recent owner positions. Each draw() first updates that list,
 * then works out the pixel box around it, fills a byte mask of that size with the coverage of the
 * segments, and hands the mask to the canvas in one call. The mask buffer is kept between calls to
 * reuse its memory.
 */
#include "platform/draw/trail.h"

#include <algorithm>
#include <cmath>

namespace wp {

void TrailKit::reset() {
    points_.clear();
    calls_ = 0;
}

void TrailKit::draw(Canvas& c, double ownerX, double ownerY, double length, double width, Rgba colour,
                    double taper, double alpha, double every) {
    const int keep = std::clamp(int(std::lround(length)), 1, 256);
    const int step = std::max(1, int(std::lround(every)));
    // With every at 3, calls 0, 3 and 6 add a point and the calls between only move the newest
    // one.
    if (points_.empty() || calls_ % step == 0) {
        points_.insert(points_.begin(), Point{ownerX, ownerY});
    } else {
        points_.front() = Point{ownerX, ownerY};  // the head always sits on the owner
    }
    ++calls_;
    if (int(points_.size()) > keep) points_.resize(std::size_t(keep));
    const int n = int(points_.size());
    // Returns after the list is updated, so the positions go on being recorded while the ribbon is
    // invisible.
    if (n < 2 || !(width > 0) || !(alpha > 0)) return;

    // Radius and opacity along the ribbon, from the head (t = 0) to the tail (t = 1).
    const double r0 = width / 2;
    // Width 4 and taper -1 give radius 2 at the head, 1 halfway and 0 at the tail.
    auto radius = [&](double t) { return std::max(0.0, r0 * (1 + taper * t)); };
    auto opacity = [&](double t) { return std::clamp(alpha, 0.0, 1.0) * (1 - t); };

    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (const Point& p : points_) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // The radius changes linearly, so its largest value is at one end.
    double pad = std::max(radius(0), radius(1)) + 1;
    const int x0 = int(std::floor(minX - pad)), y0 = int(std::floor(minY - pad));
    const int w = int(std::ceil(maxX + pad)) - x0, h = int(std::ceil(maxY + pad)) - y0;
    if (w <= 0 || h <= 0 || std::int64_t(w) * h > 1 << 22) return;
    mask_.assign(std::size_t(w) * h, 0);

    // Each segment is a tapered capsule; a pixel takes the strongest cover of any
    // segment, so the joints do not show as darker dots.
    for (int k = 0; k + 1 < n; ++k) {
        const Point a = points_[std::size_t(k)], b = points_[std::size_t(k + 1)];
        const double ta = double(k) / (n - 1), tb = double(k + 1) / (n - 1);
        const double ra = radius(ta), rb = radius(tb), rmax = std::max(ra, rb);
        const double vx = b.x - a.x, vy = b.y - a.y, len2 = vx * vx + vy * vy;
        // A still owner leaves equal points; skipping them avoids a division by zero below.
        if (len2 == 0) continue;
        const int bx0 = std::max(0, int(std::floor(std::min(a.x, b.x) - rmax)) - x0);
        const int bx1 = std::min(w, int(std::ceil(std::max(a.x, b.x) + rmax)) - x0 + 1);
        const int by0 = std::max(0, int(std::floor(std::min(a.y, b.y) - rmax)) - y0);
        const int by1 = std::min(h, int(std::ceil(std::max(a.y, b.y) + rmax)) - y0 + 1);
        for (int j = by0; j < by1; ++j) {
            const double py = y0 + j + 0.5;
            for (int i = bx0; i < bx1; ++i) {
                const double px = x0 + i + 0.5;
                // The pixel centre projected on the segment: 0 at a, 1 at b. Clamping gives the
                // rounded ends.
                double u = ((px - a.x) * vx + (py - a.y) * vy) / len2;
                u = std::clamp(u, 0.0, 1.0);
                const double dx = px - (a.x + u * vx), dy = py - (a.y + u * vy);
                const double r = ra + (rb - ra) * u;
                if (dx * dx + dy * dy > r * r) continue;
                const int cover = int(std::lround(opacity(ta + (tb - ta) * u) * 255));
                std::uint8_t& m = mask_[std::size_t(j) * w + i];
                m = std::uint8_t(std::max<int>(m, cover));
            }
        }
    }
    c.fillMask(x0, y0, w, h, mask_.data(), colour, 1);
}

}  // namespace wp
