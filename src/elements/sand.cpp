#include "elements/sand.h"

#include "core/course.h"
#include "elements/floor_depth.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Sand);

void Sand::create() {
    sprite = &g->sprite("spr_sand"_sprite);
    frame_speed = 0;
    int zone = zoneOf(g->room());
    frame = zone > 0 ? zone - 1 : 0;
    depth = kFloorDepth;
    still = true;  // its picture is its tile laid over its own mask
}

void Sand::draw() const {
    // The rim's shadow falls two rows into the trap.
    if (sprite) art_.draw(*this, *sprite, int(frame), {.capTop = 3, .capBottom = 1});
}

}  // namespace wp
