#pragma once
#include "platform/draw/image.h"

namespace wp {

class SpriteBank;

constexpr int kIconUnits = 32;  // the icon is drawn on a square of this many units

// The game's icon from its own sprites, for the window and the desktop's menus: the first zone's
// cup with its waving flag and a ball on a tile of course grass, `scale` pixels a unit.
Image makeIcon(const SpriteBank& bank, int scale);

}  // namespace wp
