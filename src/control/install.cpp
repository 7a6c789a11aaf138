/*
 * Defines the install entry point, whose body leaves the game untouched.
 */
#include "control/install.h"

#include "platform/game.h"

namespace wp {

void installGame(Game& game) {
    (void)game;
}

}  // namespace wp
