/*
 * Registers Wall0, whose behaviour is all inherited from Walls.
 */
#include "elements/wall0.h"

namespace wp {

WP_REGISTER_KIND(Wall0);
WP_DRAWING_ONLY_DRAWS(Wall0);

}  // namespace wp
