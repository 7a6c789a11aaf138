#include "elements/gate1.h"

#include <algorithm>

#include "elements/hole_rules.h"
#include "elements/key.h"
#include "elements/piece_art.h"
#include "platform/draw/canvas.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Gate1);

namespace {

constexpr double kSinkPerFrame = 2;

// Some key is still locked as the frame began: a key struck in this frame's steps still counts,
// so the gate opens in the next frame whichever of the ball and the gate steps first.
bool keysLocked(const Game& g) {
    bool locked = false;
    g.each<Key>([&](Key* k) { locked = locked || k->unlocked == 0 || k->struckIn == g.frameNumber(); });
    return locked;
}

}  // namespace

void Gate1::create() {
    Game& game = *g;
    bool ownImage = holeRules(game).ownKeyGateImage;
    sprite = &game.sprite(ownImage ? "spr_keygate2"_sprite : "spr_keygate"_sprite);
    frame_speed = 0;
    frame = ownImage ? 0 : pieceZone(game) - 1;
    depth = -ystart;
}

void Gate1::step() {
    Game& game = *g;
    bool removed = x == kOffCourseX;
    if (holeRules(game).springGate) return;
    bool locked = keysLocked(game);
    game.each<Gate1>([&](Gate1* gate) { gate->car = locked ? 1 : 0; });
    if (car == 0 && !removed) {
        x = kOffCourseX;
        game.cues().play("unlockgate"_cue, false, 10);
    }
    if (car == 1) {
        x = xstart;
        y = ystart;
    }
    open = car == 1 ? 0 : 1;
}

void Gate1::openBySpring() {
    if (x == kOffCourseX) return;
    open = 1;
    x = kOffCourseX;
}

void Gate1::holeRestart() {
    x = xstart;
    open = 0;
    incr = 0;
}

void Gate1::lateStep() {
    drawnIncr = incr;
    if (open == 1) incr = std::min(double(kGateHeight), incr + kSinkPerFrame);
}

void Gate1::draw() const {
    if (!sprite) return;
    int h = kGateHeight - int(drawnIncr);
    if (h > 0)
        g->canvas().drawSpritePart(*sprite, frame, 0, 0, kGateWidth, h, xstart,
                                   ystart - kGateTop + drawnIncr);
}

void Gate1::fields(FieldVisitor& v) {
    Walls::fields(v);
    v.field("car", car);
    v.field("open", open);
    v.field("incr", incr);
}

}  // namespace wp
