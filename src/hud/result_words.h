#pragma once
#include <string>

#include "ball/ball_cup.h"
#include "platform/draw/sprite.h"
#include "platform/draw/sprite_name.h"

namespace wp {

// The result words: one sprite per result and zone, lettered in the zone's colours, with a shine
// that runs over them (and sparkles around the results under par). The sprite's origin is the
// left edge of the play field at the word's middle height, the word centred across the field.
const SpriteName* resultWordSprite(HoleResult r, int zone);  // null for no result
// The word's text ("#" breaks the line).
const char* resultWordText(HoleResult r);
// The sprite itself, as its generator makes it.
Sprite makeResultWord(HoleResult r, int zone);
constexpr int kResultWordFrames = 20;

}  // namespace wp
