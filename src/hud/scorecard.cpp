#include <cmath>
#include <string>

#include "ball/ball_cup.h"
#include "core/ball.h"
#include "core/controller.h"
#include "core/course.h"
#include "core/globals.h"
#include "core/play_state.h"
#include "hud/hud.h"
#include "hud/result_words.h"
#include "platform/draw/canvas.h"
#include "platform/draw/font.h"
#include "platform/game.h"

namespace wp {

namespace {

// The card's columns: nine slots 16 units apart, centred on the play field.
constexpr double kFirstColumn = 36, kColumnStep = 16;
constexpr double kRowHalfGap = 8;
// On the trophy screen the card takes the first zone's colours.
constexpr Rgba kTrophyWhite = 0xFFFFFF9Bu, kTrophyLite = 0xFF78FF66u;
// A word taller than this goes in the middle of a pyramid hole, on a band.
constexpr double kTallWord = 50;

}  // namespace

std::string scorecardText(double strokes) { return strokes == 0 ? "_" : numberText(strokes); }

void stepScorecard(Controller& c) {
    Game& g = *c.g;
    if (!isHoleRoom(g.room())) return;
    c.a += (0 - c.a) * 0.2;
    if (Ball* b = g.first<Ball>(); c.vx > 150 && b && b->trophychange == 1) {
        c.white = kTrophyWhite;
        c.lite = kTrophyLite;
    }
}

void drawScorecard(const Controller& c) {
    const Game& g = *c.g;
    int room = g.room();
    const Fonts* fonts = gameFonts(g);
    if (!isHoleRoom(room) || !fonts) return;
    GuiMeasures m = guiMeasures(g);
    double scorey = 0.9 * m.v * m.s;
    Canvas& canvas = c.g->canvas();
    int zone = zoneOf(room);
    int current = holeIndex(room);
    for (int j = 0; j < kHolesPerZone; ++j) {
        int index = firstIndexOfZone(zone) + j;
        int column = j % 9;
        double rowy = j < 9 ? scorey - kRowHalfGap * m.s : scorey + kRowHalfGap * m.s;
        double cx = (kFirstColumn + kColumnStep * column) * m.s + m.addx;
        canvas.drawText(fonts->FONT, cx, rowy + c.a, scorecardText(c.r[std::size_t(index)]), HAlign::Center,
                        VAlign::Middle, index == current ? c.white : c.lite, 1, m.s, m.s);
    }
}

namespace {

// The result word shown now: the ball is in the cup of a hole whose night has not begun.
const SpriteName* shownResultWord(const Game& g) {
    const Ball* b = g.first<Ball>();
    if (!b || !b->inCup()) return nullptr;
    const PyramidState* pyramid = pyramidOf(g);
    if (pyramid && pyramid->lifted()) return nullptr;
    return resultWordSprite(cstroke(g));
}

}  // namespace

void stepResultWord(Controller& c) {
    if (shownResultWord(*c.g)) c.wordsub += 0.2;
}

void drawResultWord(const Controller& c) {
    Game& g = *c.g;
    const SpriteName* name = shownResultWord(g);
    if (!name) return;
    const Sprite* word = &g.sprite(*name);
    GuiMeasures m = guiMeasures(g);
    Canvas& canvas = g.canvas();
    WordPlace place = resultWordPlace(pyramidOf(g) != nullptr, word->height(), m);
    if (place.band) canvas.fillRect(0, place.bandTop, 200 * m.s, place.bandBottom, c.grey);
    double y = place.y;
    double x = -g.view.x * m.s;
    canvas.drawSilhouette(*word, 0, x, y + 3 * m.s, m.s, m.s, 0, c.black);
    canvas.drawSprite(*word, c.wordsub, x, y, m.s, m.s);
}

WordPlace resultWordPlace(bool pyramid, double wordHeight, const GuiMeasures& m) {
    WordPlace p;
    if (!pyramid) {
        p.y = 0.15 * m.v * m.s;
    } else if (wordHeight <= kTallWord) {
        p.y = 0.10 * m.v * m.s;
    } else {
        p.y = 0.5 * m.v * m.s;
        p.band = true;
        // The band reaches 4 units past the word on both sides. For a height of 60 at scale 2 that
        // is 68 above and below the middle.
        p.bandTop = p.y - (wordHeight / 2 + 4) * m.s;
        p.bandBottom = p.y + (wordHeight / 2 + 4) * m.s;
    }
    return p;
}

}  // namespace wp
