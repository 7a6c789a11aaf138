#include "elements/wave.h"

#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Wave);

void Wave::create() {
    sprite = &g->sprite("spr_wave"_sprite);
    frame_speed = 0.1;
}

}  // namespace wp
