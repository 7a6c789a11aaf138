#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/ball.h"
#include "core/clone.h"
#include "core/controller.h"
#include "core/course.h"
#include "hud/hud.h"
#include "platform/draw/canvas.h"
#include "platform/fmath.h"
#include "platform/game.h"

namespace wp {

namespace {

constexpr double kDotStep = 9;
constexpr double kDotGrowth = 0.35, kDotFull = 4;
constexpr int kFramesPerPalette = 5;
// The guide's growth entries that a shortening aim clears, from the last down.
constexpr int kLastGrowthEntry = 20;

// The zone's cursor (spr_cursor1 to spr_cursor4), or the night's (spr_cursor5).
const SpriteName& cursorSprite(int zoneFrame, bool night) {
    if (night) return "spr_cursor5"_sprite;
    switch (zoneFrame) {
        case 1:
            return "spr_cursor2"_sprite;
        case 2:
            return "spr_cursor3"_sprite;
        case 3:
            return "spr_cursor4"_sprite;
        default:
            return "spr_cursor1"_sprite;
    }
}

// Start and end both move onto the ball, leaving an aim of zero length.
void cancelAim(Ball& b) {
    Game& g = *b.g;
    b.csub = 0;
    b.prevx = g.mouseX();
    b.prevy = g.mouseY();
    b.locked = 1;
    b.endx = b.startx = b.x;
    b.endy = b.starty = b.y;
}

}  // namespace

void stepAimGuide(Game& g, AimGuideLook& look) {
    look.shown = false;
    Ball* b = g.first<Ball>();
    if (!b) return;
    const Sprite* normal = &g.sprite("spr_ball"_sprite);
    if (!(g.mouseHeld() && b->pressedit == 1 && b->mayPutt() && b->sprite == normal)) {
        cancelAim(*b);
        return;
    }
    const Controller* c = controllerOf(g);
    bool night = c && c->pyramidLifted();
    int zoneFrame = clampedIndex(b->frame, kZoneCount);
    double d = fm::hypot(b->endx - b->x, b->endy - b->y);
    double pd = fm::pointDirection(b->x, b->y, b->endx, b->endy) * std::numbers::pi / 180;
    int n = int(std::floor(d / kDotStep)) + 1;
    look.shown = true;
    look.x = b->x;
    look.y = b->y;
    look.ux = fm::cos(pd);
    look.uy = -fm::sin(pd);
    look.base = kFramesPerPalette * zoneFrame + (night ? kFramesPerPalette : 0);
    look.dots.clear();
    for (int i = 0; i < n && i < int(b->array.size()); ++i) {
        double& growth = b->array[std::size_t(i)];
        look.dots.push_back(growth);
        growth = std::min(growth + kDotGrowth, kDotFull);
    }
    for (int i = kLastGrowthEntry; i >= n && i >= 0; --i)
        if (std::size_t(i) < b->array.size()) b->array[std::size_t(i)] = 0;
    b->csub += (5.2 - b->csub) * 0.1;
    look.cursor = &g.sprite(cursorSprite(zoneFrame, night));
}

void drawAimGuide(const Game& g, const AimGuideLook& look) {
    const Ball* b = g.first<Ball>();
    if (!look.shown || !b) return;
    Game& game = *b->g;
    Canvas& canvas = game.canvas();
    const Sprite& dot = game.sprite("spr_square"_sprite);
    for (std::size_t i = 0; i < look.dots.size(); ++i) {
        double growth = look.dots[i];
        double ox = double(i) * kDotStep * look.ux, oy = double(i) * kDotStep * look.uy;
        canvas.drawSprite(dot, growth + look.base, look.x + ox, look.y + oy);
        g.each<Clone>([&](const Clone* k) {
            canvas.drawSprite(dot, growth + look.base + kFramesPerPalette, k->x + ox, k->y + oy);
        });
    }
    canvas.drawSprite(*look.cursor, b->csub, b->endx, b->endy);
    const Sprite& cloneCursor = game.sprite("spr_cursor6"_sprite);
    g.each<Clone>([&](const Clone* k) { canvas.drawSprite(cloneCursor, b->csub, k->endx, k->endy); });
}

}  // namespace wp
