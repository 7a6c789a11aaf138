#include "elements/spikes.h"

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
    if (zone >= 2) frame = zone - 2;
    depth = zone == 4 ? kFourthZoneDepth : kOnTheFloor;
}

void Spikes::draw() {
    if (!sprite) return;
    if (shape)
        art_.draw(*this, *sprite, int(frame), {.capTop = 1, .capBottom = 1});
    else
        Instance::draw();
}

bool spikesOnPath(const Instance& mover, const PathProbes& p) {
    const Game& g = *mover.g;
    if (!p.spikes && !g.overlapAt<Spikes>(&mover, p.lx, p.ly)) return false;
    for (int i = 0; i <= kScanSteps; ++i) {
        double t = double(i) / kScanSteps;
        double ex = p.lx + p.dx * t, ey = p.ly + p.dy * t;
        if (g.firstOnSegment<Walls>(p.lx, p.ly, ex, ey, &mover)) return false;
        if (g.firstOnSegment<Spikes>(p.lx, p.ly, ex, ey, &mover)) return true;
    }
    return false;
}

}  // namespace wp
