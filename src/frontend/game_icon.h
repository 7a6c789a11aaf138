#pragma once
#include <functional>

#include "platform/draw/image.h"
#include "platform/draw/sprite_name.h"

namespace wp {

struct Sprite;
// Where the icon finds a sprite by its declared name (the game, or a bare bank for the tool).
using SpriteByName = std::function<const Sprite&(const SpriteName&)>;

constexpr int kIconUnits = 32;  // the icon is drawn on a square of this many units

// The game's icon from its own sprites, for the window and the desktop's menus: the first zone's
// cup with its waving flag and a ball on a tile of course grass, `scale` pixels a unit.
Image makeIcon(const SpriteByName& sprite, int scale);

}  // namespace wp
