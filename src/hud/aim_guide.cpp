#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/ball.h"
#include "core/controller.h"
#include "core/course.h"
#include "hud/hud.h"
#include "platform/draw/canvas.h"
#include "platform/draw/sprite_bank.h"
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
std::string cursorSprite(int zoneFrame, bool night) {
    return "spr_cursor" + std::to_string(night ? 5 : zoneFrame + 1);
}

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

void drawAimGuide(Game& g) {
    Ball* b = g.first<Ball>();
    if (!b) return;
    const Sprite* normal = g.sprites().find("spr_ball");
    if (!(g.mouseHeld() && b->pressedit == 1 && b->go == 1 && normal && b->sprite == normal)) {
        cancelAim(*b);
        return;
    }
    const Controller* c = controllerOf(g);
    bool night = c && c->pyramidLifted();
    int zoneFrame = clampedIndex(b->frame, kZoneCount);
    double d = fm::hypot(b->endx - b->x, b->endy - b->y);
    double pd = pointDirection(b->x, b->y, b->endx, b->endy) * std::numbers::pi / 180;
    double ux = fm::cos(pd), uy = -fm::sin(pd);
    int n = int(std::floor(d / kDotStep)) + 1;

    Canvas& canvas = g.canvas();
    const Sprite* dot = g.sprites().find("spr_square");
    double base = kFramesPerPalette * zoneFrame + (night ? kFramesPerPalette : 0);
    for (int i = 0; i < n && i < int(b->array.size()); ++i) {
        double& growth = b->array[std::size_t(i)];
        double ox = i * kDotStep * ux, oy = i * kDotStep * uy;
        if (dot) {
            canvas.drawSprite(*dot, growth + base, b->x + ox, b->y + oy);
            // (each clone's guide, a palette further on, at the clone)
        }
        growth = std::min(growth + kDotGrowth, kDotFull);
    }
    for (int i = kLastGrowthEntry; i >= n && i >= 0; --i)
        if (std::size_t(i) < b->array.size()) b->array[std::size_t(i)] = 0;

    b->csub += (5.2 - b->csub) * 0.1;
    if (const Sprite* cursor = g.sprites().find(cursorSprite(zoneFrame, night)))
        canvas.drawSprite(*cursor, b->csub, b->endx, b->endy);
    // (each clone's cursor, spr_cursor6, at its aim point)
}

}  // namespace wp
