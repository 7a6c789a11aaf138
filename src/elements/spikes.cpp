#include "elements/spikes.h"

#include <algorithm>
#include <cmath>

#include "core/course.h"
#include "core/path_probes.h"
#include "elements/floor_depth.h"
#include "elements/walls.h"
#include "platform/draw/canvas.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Spikes);

namespace {

constexpr int kScanSteps = 20;
// On the floor, over the ground's shadows; in the fourth zone behind everything that stands.
constexpr double kOnTheFloor = kFloorDepth - 3;
constexpr double kFourthZoneDepth = 1;

}  // namespace

void Spikes::create() {
    sprite = &g->sprite("spr_spikes"_sprite);
    frame_speed = 0;
    int zone = zoneOf(g->room());
    // Zone 4 takes frame 2; below zone 2 the frame is left untouched.
    if (zone >= 2) frame = zone - 2;
    depth = zone == 4 ? kFourthZoneDepth : kOnTheFloor;
}

void Spikes::draw() const {
    if (!sprite) return;
    if (shape)
        art_.draw(*this, *sprite, int(frame), {.capTop = 1, .capBottom = 1});
    else
        Instance::draw();
}

void Spikes::drawDarkLook(Rgba colour) const {
    Canvas& c = g->canvas();
    if (!shape) {
        if (sprite) c.drawSilhouette(*sprite, frame, x, y, scale_x, scale_y, rotation, colour);
        return;
    }
    if (!dark_) {
        PlacedMask pm = placedMask();
        PlacedMask::Box b = bbox();
        int x0 = int(std::floor(b.left)), y0 = int(std::floor(b.top));
        int w = std::max(0, int(std::ceil(b.right)) - x0), h = std::max(0, int(std::ceil(b.bottom)) - y0);
        auto img = std::make_shared<Image>(w, h);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (pm.containsPoint(x0 + i + 0.5, y0 + j + 0.5)) img->at(i, j) = kWhite;
        dark_ = img;
        darkX_ = x0;
        darkY_ = y0;
    }
    c.drawImage(*dark_, darkX_, darkY_, 1, 1, 0, colour);
}

bool spikesOnPath(const Instance& mover, const PathProbes& p) {
    const Game& g = *mover.g;
    // Cheap way out: the scan runs only if the probes flagged spikes or the leading corner already
    // overlaps some.
    if (!p.spikes && !g.overlapAt<Spikes>(&mover, p.lx, p.ly)) return false;
    // Each pass tests a longer segment from the same corner; on a 10 unit path they grow by 0.5.
    // Walls are tested first, so a wall and spikes first reached in the same pass count as a wall.
    for (int i = 0; i <= kScanSteps; ++i) {
        double t = double(i) / kScanSteps;
        double ex = p.lx + p.dx * t, ey = p.ly + p.dy * t;
        if (g.firstOnSegment<Walls>(p.lx, p.ly, ex, ey, &mover)) return false;
        if (g.firstOnSegment<Spikes>(p.lx, p.ly, ex, ey, &mover)) return true;
    }
    return false;
}

}  // namespace wp
