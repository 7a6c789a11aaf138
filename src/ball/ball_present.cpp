#include "ball/ball_present.h"

#include <cmath>
#include <string>

#include "core/ball.h"
#include "core/controller.h"
#include "core/course.h"
#include "core/globals.h"
#include "core/play_state.h"
#include "elements/hole_rules.h"
#include "elements/piece_art.h"
#include "platform/draw/canvas.h"
#include "platform/draw/font.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Actualcircles);
WP_REGISTER_KIND(Underscore);
WP_REGISTER_KIND(Trail);
WP_REGISTER_KIND(Ctrail);

namespace {

// The rings end when their animation reaches this frame.
constexpr double kRingsEnd = 6;
// Rings lie over the course and the ball, under the celebration.
constexpr double kRingsDepth = -100000;

bool ringsDone(const Instance& r) { return r.frame >= kRingsEnd - 1e-9; }

Rgba paletteWhite(const Game& g) {
    const Controller* c = controllerOf(g);
    return c ? c->white : kWhite;
}

void startRings(Instance& r) {
    r.sprite = &r.g->sprite("spr_actualcircles"_sprite);
    r.frame_speed = 0.3;
    r.depth = kRingsDepth;
}

}  // namespace

// ---------------------------------------------------------------- the ball's image

void Ball::stepImage() {
    if (sunk != 0) return;
    int zone = zoneOf(g->room());
    frame = zone > 0 ? zone - 1 : 0;
    depth = -y;
    blink += 1.0 / 15;
}

void Ball::drawImage() const {
    if (sunk != 0) return;
    Game& game = *g;
    int zone = zoneOf(game.room());
    bool shown = std::lround(blink) % 2 == 1 || blink > 12 || hspd != 0 || vspd != 0;
    if (!shown || vvisible != 1 || !sprite) return;
    Canvas& c = game.canvas();
    const HoleRules& rules = holeRules(game);
    const Controller* ctl = controller();
    // Where the ball rolls into a dark opening only its outline shows.
    if (rules.hasDarkOpening && rules.darkOpening.contains(x, y))
        c.drawSilhouette(*sprite, frame, x, y, 1, 1, 0,
                         rules.darkOpeningRed ? 0xFFED4029u
                         : ctl                ? ctl->grey
                                              : kWhite);
    else {
        // A shadow to the lower right, as the flag's falls, lifts the ball off every ground: on
        // sand its body is the sand's own colour, and only this and its outline tell them apart.
        if (in == 0)
            c.drawSilhouette(*sprite, frame, x + 1, y + 1, 1, 1, 0, groundShadow(zone > 0 ? zone : 1));
        c.drawSprite(*sprite, frame, x, y);
    }
}

// ---------------------------------------------------------------- the hole line (the ball's GUI pass)

std::string holeLineText(const Game& g) {
    const Controller* c = controllerOf(g);
    int room = g.room();
    if (!c || !hasTableSlot(room)) return "";
    return "b" + numberText(holeIndex(room) + 1) + " c" + numberText(strokesLeft(c->strokes(), c->par()));
}

void Ball::drawGui() const { drawHoleLine(*this); }

void drawHoleLine(const Ball& b) {
    Game& g = *b.g;
    const Controller* c = controllerOf(g);
    const Fonts* fonts = gameFonts(g);
    if (!c || !fonts || !isHoleRoom(g.room())) return;
    const PauseState* pause = g.first<PauseState>();
    if ((pause && pause->menuOpen()) || b.in != 0) return;
    GuiMeasures m = guiMeasures(g);
    double aa = pause ? pause->holeLineOffset() : 0;
    double notch = globals(g).iphonexa * m.s;
    Canvas& canvas = g.canvas();
    if (canvas.target().px.empty()) return;  // no picture to draw on: no text to make
    std::string text = holeLineText(g);
    canvas.drawText(fonts->BFONT, 10 * m.s, 19 * m.s - aa + notch, text, HAlign::Left, VAlign::Top, c->black,
                    1, m.s, m.s);
    canvas.drawText(fonts->BFONT, 10 * m.s, 16 * m.s - aa + notch, text, HAlign::Left, VAlign::Top, c->lite,
                    1, m.s, m.s);
}

// ---------------------------------------------------------------- rings

void Actualcircles::create() { startRings(*this); }

void Actualcircles::lateStep() {
    if (ringsDone(*this)) g->destroy(this);
}

void Actualcircles::draw() const {
    if (ringsDone(*this) || !sprite) return;
    Rgba white = paletteWhite(*g);
    g->each<Ball>([&](Ball* b) {
        if (b->sunk == 0) g->canvas().drawSprite(*sprite, frame, b->x, b->y, 1, 1, 0, white);
    });
}

void Underscore::create() { startRings(*this); }

void Underscore::lateStep() {
    if (ringsDone(*this)) g->destroy(this);
}

void Underscore::draw() const {
    if (ringsDone(*this)) return;
    const Ball* b = g->first<Ball>();
    if (b && sprite) g->canvas().drawSprite(*sprite, frame, b->x, b->y, 1, 1, 0, paletteWhite(*g));
}

// ---------------------------------------------------------------- trails

void Trail::step() {
    if (const Ball* b = g->first<Ball>()) {
        x = b->x;
        y = b->y;
        depth = b->depth;
    }
}

void Trail::draw() const {
    Game& game = *g;
    if (!pyramidLifted(game)) return;
    const HoleRules& rules = holeRules(game);
    if (const Ball* b = game.first<Ball>();
        b && rules.hasPyramidTopLight && rules.pyramidTopLight.contains(b->x, b->y))
        return;
    kit.draw(game.canvas(), x, y, kTrailLength, kTrailWidth, paletteWhite(game), kTrailTaper, kTrailAlpha,
             kTrailEvery);
}

void Ctrail::step() {
    Instance* clone = g->find(follow);
    if (!clone) return;
    x = clone->x;
    y = clone->y;
    depth = clone->depth;
}

void Ctrail::draw() const {
    if (pyramidLifted(*g))
        kit.draw(g->canvas(), x, y, kTrailLength, kTrailWidth, kCloneTrail, kTrailTaper, kTrailAlpha,
                 kTrailEvery);
}

void Ctrail::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("follow", follow);
}

void Trail::holeRestart() { g->destroy(this); }

void Ctrail::holeRestart() { g->destroy(this); }

}  // namespace wp
