#pragma once
#include "platform/draw/image.h"

namespace wp {

class Game;

// The desktop window's icon: the flag in its cup with a ball beside it, at twice the sprites'
// size. Empty when the flag or the ball sprite is missing.
Image drawWindowIcon(Game& g);

}  // namespace wp
