#include "elements/ramp.h"

#include "core/course.h"
#include "elements/floor_depth.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Ramp);

void Ramp::create() {
    sprite = &g->sprite("spr_ramp"_sprite);
    frame_speed = 0;
    int zone = zoneOf(g->room());
    // Zone 3 takes frame 2; zone 0 falls back to frame 0.
    frame = zone > 0 ? zone - 1 : 0;
    depth = kFloorDepth;
}

void Ramp::draw() const {
    if (sprite) art_.draw(*this, *sprite, int(frame), {.capTop = 1, .capBottom = 1});
}

}  // namespace wp
