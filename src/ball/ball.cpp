#include "core/ball.h"

#include "ball/ball_cup.h"
#include "ball/ball_present.h"
#include "core/controller.h"
#include "core/course.h"
#include "core/globals.h"
#include "core/play_state.h"
#include "core/save_file.h"
#include "effects/dust.h"
#include "elements/hole_rules.h"
#include "elements/patternhandler.h"
#include "elements/watersurf.h"
#include "platform/draw/canvas.h"
#include "platform/fmath.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_DECLARED_KIND(Ball);

void destroyBall(Ball& b) {
    b.g->each<Trail>([&](Trail* t) { b.g->destroy(t); });
    b.g->destroy(&b);
}

Controller* Ball::controller() const { return controllerOf(*g); }

// ---------------------------------------------------------------- creation

void Ball::create() {
    Game& game = *g;
    game.create<Actualcircles>(x, y);
    sprite = &game.sprite("spr_ball"_sprite);
    frame_speed = 0;
    aimFromHere();
    lsx = lsxx = x;
    lsy = lsyy = y;
    x += holeRules(game).teeNudgeX;
    freshRoller(game, false);
    game.create<Trail>(x, y);
}

void Ball::holeRestart() {
    x = xstart;
    y = ystart;
    pln = 0;
}

// ---------------------------------------------------------------- the step (ball_step.cpp)

void Ball::markOverLimit() {
    Controller* c = controller();
    if (c && overStrokeLimit(c->strokes(), c->par())) c->overlimit = 1;
}

void Ball::updateReadiness() {
    Controller* c = controller();
    bool spent = c && c->strokes() > c->par() && c->overlimit == 1;
    go = hspd < 0.08 && vspd < 0.08 && !spent ? 1 : 0;
    if (patternPlaying(*g)) go = 0;
    // gonext remembers the last state, so the rings and the pitch reset happen once when the ball
    // becomes ready, not on each call while it stays so.
    if (go == 1 && gonext == 0) {
        gonext = 1;
        pitchmp = 1;
        if (sunk == 0) g->create<Actualcircles>(x, y);
    } else if (go == 0 && gonext == 1) {
        gonext = 0;
    }
}

// ---------------------------------------------------------------- pointer

void Ball::press() {
    pressedit = 1;
    if (in == 1) {
        tapAfterCapture(*this);
        return;
    }
    if (go == 1) grabAim();
}

void Ball::release() { putt(); }

void Ball::putt() {
    Game& game = *g;
    double d = fm::hypot(endx - x, endy - y);
    if (go != 1 || pressedit != 1 || !(d > 3) || pauseRestart(game) != 0) return;
    double theta = shoot(d);
    dir = theta;
    game.cues().play("putt"_cue, false, 10);
    if (Watersurf* w = game.first<Watersurf>()) w->strokePutted();
    for (int i = 0; i < 4; ++i) {
        // The puff takes its own scatter first, then its size and speed.
        Dust* puff = game.create<Dust>(x, y);
        puff->size = game.rng.real(3, 6);
        puff->spd = fm::pow(hspd * hspd + vspd * vspd, 0.25) * game.rng.real(0.1, 1) * (6 - puff->size) / 3;
        puff->dir = theta;
    }
    Controller* c = controller();
    if (c)
        if (double* e = c->strokeEntry()) *e += 1;
    globals(game).stotal += 1;
    save::writeStrokeTotal(game);
    startAchievementTimer(game, AchievementTimer::WalkSpoiled, 1);
    startAchievementTimer(game, AchievementTimer::Veteran, 2);
}

// ---------------------------------------------------------------- drawing

void Ball::lateStep() {
    Game& game = *g;
    if (gamePaused(game)) go = 0;
    if (game.mousePressed() && in == 0) game.cues().play("Firsttouch"_cue, false, 10);
    updateAim();
    stepImage();
    stepTrophy(*this);
}

void Ball::draw() const {
    drawImage();
    drawTrophy(*this);
}

void Ball::updateAim() {
    Game& game = *g;
    double mx = game.mouseX(), my = game.mouseY();
    Controller* c = controller();
    if (game.mouseHeld() && pressedit == 1 && go == 1) {
        followDrag(c && c->inverseAim(), mx, my);
    } else {
        prevx = mx;
        prevy = my;
        endx = endxx = x;
        endy = endyy = y;
    }
}

void Ball::ownFields(FieldVisitor& v, Place at) {
    switch (at) {
        case Place::AfterMotion:
            v.field("go", go);
            v.field("gonext", gonext);
            break;
        case Place::AfterAim:
            v.field("dir", dir);
            v.field("in", in);
            v.field("sunk", sunk);
            v.field("strokesprite", strokesprite);
            v.field("moveon", moveon);
            v.field("trophychange", trophychange);
            v.field("trophyhold", trophyhold);
            v.field("vvisible", vvisible);
            v.field("rippled", rippled);
            break;
        case Place::AfterBounceCue:
            v.field("lsx", lsx);
            v.field("lsy", lsy);
            v.field("lsxx", lsxx);
            v.field("lsyy", lsyy);
            break;
        case Place::AfterCounters:
            v.field("pln", pln);
            break;
        case Place::AfterPlate:
            v.field("pl1", pl1);
            v.field("pl2", pl2);
            v.field("pl3", pl3);
            v.field("pl4", pl4);
            v.field("blink", blink);
            v.field("a", a);
            v.field("scoresub", scoresub);
            v.field("array", std::span<double>(array));
            break;
        case Place::Last:
            break;
    }
}

}  // namespace wp
