// The clone ball's making, shot and drawing. Its movement step is clone_step.cpp.
#include "core/clone.h"

#include "ball/ball_present.h"
#include "core/ball.h"
#include "core/controller.h"
#include "core/play_state.h"
#include "elements/hole_rules.h"
#include "platform/draw/canvas.h"
#include "platform/fields.h"
#include "platform/fmath.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_DECLARED_KIND(Clone);

namespace {

// The ball, when it may be putted.
const Ball* readyBall(const Game& g) {
    const Ball* b = g.first<Ball>();
    return b && b->mayPutt() ? b : nullptr;
}

}  // namespace

void Clone::create() {
    Game& game = *g;
    sprite = &game.sprite("spr_clone"_sprite);
    frame_speed = 0;
    aimFromHere();
    game.create<Actualcircles>(x, y);
    freshRoller(game, true);
    if (holeRules(game).cloneTrailCut) game.create<Ctrail>(x, y)->follow = id;
}

void Clone::holeRestart() { g->destroy(this); }

void Clone::newBall() { g->destroy(this); }

// ---------------------------------------------------------------- the shot

void Clone::press() {
    pressedit = 1;
    if (!readyBall(*g)) return;
    startx = g->mouseX();
    starty = g->mouseY();
    grabAim();
}

void Clone::updateAim() {
    Game& game = *g;
    double mx = game.mouseX(), my = game.mouseY();
    if (game.mouseHeld() && pressedit == 1 && readyBall(game)) {
        const Controller* c = controllerOf(game);
        followDrag(c && c->inverseAim(), mx, my);
        return;
    }
    prevx = mx;
    prevy = my;
    csub = 0;
    locked = 1;
    aimFromHere();
}

void Clone::release() {
    const Ball* b = readyBall(*g);
    double d = fm::hypot(endx - x, endy - y);
    if (!b || b->pressedit != 1 || !(d > 0)) return;
    shoot(d);
}

// ---------------------------------------------------------------- drawing

void Clone::lateStep() {
    updateAim();
    depth = -y;
}

void Clone::draw() const {
    Game& game = *g;
    if (sprite) game.canvas().drawSprite(*sprite, 0, x, y);
    if (pyramidLifted(game) && !holeRules(game).cloneTrailCut)
        kit.draw(game.canvas(), x, y, kTrailLength, kTrailWidth, kCloneTrail, kTrailTaper, kTrailAlpha,
                 kTrailEvery);
}

void Clone::ownFields(FieldVisitor& v, Place at) {
    if (at == Place::Last) v.field("trapped", trapped);
}

}  // namespace wp
