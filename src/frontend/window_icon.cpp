/*
 * Composes the 64 by 64 window icon from game sprites, painted back to front on a blank image.
 */
#include "frontend/window_icon.h"

#include "platform/draw/canvas.h"
#include "platform/draw/sprite_bank.h"
#include "platform/game.h"

namespace wp {

Image drawWindowIcon(Game& g) {
    const Sprite* flag = g.sprites().find("spr_wavingflag1");
    const Sprite* ball = g.sprites().find("spr_ball");
    const Sprite* cup = g.sprites().find("spr_cup");
    if (!flag || !ball) return {};
    Image img(64, 64, 0);
    Canvas c(img);
    // The cup is optional and goes first, so the flag covers it.
    if (cup) c.drawSprite(*cup, 0, 22, 56, 2, 2);
    c.drawSprite(*flag, 0, 22, 56, 2, 2);
    c.drawSprite(*ball, 0, 48, 54, 2, 2);
    return img;
}

}  // namespace wp
