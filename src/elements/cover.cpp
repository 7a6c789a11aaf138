#include "elements/cover.h"

#include "elements/floor_depth.h"
#include "platform/draw/canvas.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Cover);

void Cover::create() {
    sprite = &g->sprite("spr_cover"_sprite);
    frame_speed = 0;
    depth = kFloorDepth - 2;  // on the floor, over the ground's shadows, under all that stands
}

void Cover::drawDarkLook(Rgba colour) const {
    if (sprite) g->canvas().drawSprite(*sprite, frame, x, y, scale_x, scale_y, rotation, colour, opacity);
}

}  // namespace wp
