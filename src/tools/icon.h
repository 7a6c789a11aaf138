#pragma once
#include "platform/draw/image.h"

namespace wp {

class SpriteBank;
struct Options;

constexpr int kIconUnits = 32;  // the icon is drawn on a square of this many units

// The game's icon from its own sprites: the first zone's cup with its waving flag and a ball on
// a tile of course grass, `scale` pixels a unit.
Image makeIcon(const SpriteBank& bank, int scale);
// `wickputt --icon SIZE:FILE.png`...: writes each icon (SIZE a multiple of 32); non-zero on failure.
int writeIcons(const Options& o);

}  // namespace wp
