#include "frontend/game_icon.h"

#include "platform/draw/canvas.h"
#include "platform/draw/sprite.h"

namespace wp {

namespace {

// The first zone's colours: the ball's body, the putting green, the grass and the outlines.
constexpr Rgba kGreen = rgba(0x78, 0xFF, 0x66);
constexpr Rgba kGrass = rgba(0x07, 0xB7, 0x41);
constexpr Rgba kOutline = rgba(0x03, 0x86, 0x72);

// A square with its corners cut by `cut` units, ends included.
void cutSquare(Canvas& c, int left, int top, int right, int bottom, int cut, Rgba colour) {
    c.fillRect(left + cut, top, right - cut, bottom, colour);
    c.fillRect(left, top + cut, right, bottom - cut, colour);
    for (int k = 1; k < cut; ++k) {
        c.fillRect(left + cut - k, top + k, right - cut + k, top + k, colour);
        c.fillRect(left + cut - k, bottom - k, right - cut + k, bottom - k, colour);
    }
}

}  // namespace

Image makeIcon(const SpriteByName& sprite, int scale) {
    Image unit(kIconUnits, kIconUnits, 0);
    Canvas c(unit);
    constexpr int last = kIconUnits - 1;
    cutSquare(c, 0, 0, last, last, 3, kOutline);
    cutSquare(c, 1, 1, last - 1, last - 1, 3, kGrass);
    cutSquare(c, 3, 15, last - 3, last - 3, 3, kOutline);
    cutSquare(c, 4, 16, last - 4, last - 4, 2, kGreen);
    // The cup with its flag standing in it, the ball rolling up from the left.
    constexpr double cupX = 18, cupY = 25;
    c.drawSprite(sprite("spr_cup"_sprite), 0, cupX, cupY);
    c.drawSprite(sprite("spr_wavingflag1"_sprite), 2, cupX, cupY);
    c.drawSprite(sprite("spr_ball"_sprite), 0, 9, 23);

    Image out(kIconUnits * scale, kIconUnits * scale, 0);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) out.at(x, y) = unit.at(x / scale, y / scale);
    return out;
}

}  // namespace wp
