#include "core/ball.h"

#include <cmath>
#include <numbers>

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

WP_REGISTER_KIND(Ball);

namespace {
constexpr double kDeg = std::numbers::pi / 180;
}

double pointDirection(double x1, double y1, double x2, double y2) {
    double d = fm::atan2(-(y2 - y1), x2 - x1) / kDeg;
    if (d < 0) d += 360;
    return d;
}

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
    endx = endxx = startx = lsx = lsxx = x;
    endy = endyy = starty = lsy = lsyy = y;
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
    if (go == 1) {
        endx = x;
        endy = y;
        prevx = g->mouseX();
        prevy = g->mouseY();
    }
}

void Ball::release() { putt(); }

void Ball::putt() {
    Game& game = *g;
    double d = fm::hypot(endx - x, endy - y);
    if (go != 1 || pressedit != 1 || !(d > 3) || pauseRestart(game) != 0) return;
    double theta = pointDirection(x, y, endx, endy);
    hspd = vspd = d / 13;
    h_dir = v_dir = dir = theta;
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
        followDrag(x, y, c && c->ripple == 1, mx, my, prevx, prevy, endxx, endyy, endx, endy);
    } else {
        prevx = mx;
        prevy = my;
        endx = endxx = x;
        endy = endyy = y;
    }
}

namespace {

void clampToReach(double ox, double oy, double& px, double& py) {
    double d = fm::hypot(px - ox, py - oy);
    if (!(d > 100)) return;
    double t = fm::atan2(py - oy, px - ox);
    px = std::round(ox + 100 * fm::cos(t));
    py = std::round(oy + 100 * fm::sin(t));
}

}  // namespace

void followDrag(double ox, double oy, bool inverse, double mx, double my, double& prevx, double& prevy,
                double& endxx, double& endyy, double& endx, double& endy) {
    double sign = inverse ? 1 : -1;
    endxx += sign * (mx - prevx);
    endyy += sign * (my - prevy);
    prevx = mx;
    prevy = my;
    endx += (endxx - endx) * 0.25;
    endy += (endyy - endy) * 0.25;
    clampToReach(ox, oy, endx, endy);
    clampToReach(ox, oy, endxx, endyy);
}

void Ball::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("hspd", hspd);
    v.field("vspd", vspd);
    v.field("h_dir", h_dir);
    v.field("v_dir", v_dir);
    v.field("mdecay", mdecay);
    v.field("vector_x", vector_x);
    v.field("vector_y", vector_y);
    v.field("go", go);
    v.field("gonext", gonext);
    v.field("pressedit", pressedit);
    v.field("endx", endx);
    v.field("endy", endy);
    v.field("endxx", endxx);
    v.field("endyy", endyy);
    v.field("prevx", prevx);
    v.field("prevy", prevy);
    v.field("startx", startx);
    v.field("starty", starty);
    v.field("locked", locked);
    v.field("dir", dir);
    v.field("in", in);
    v.field("sunk", sunk);
    v.field("strokesprite", strokesprite);
    v.field("moveon", moveon);
    v.field("trophychange", trophychange);
    v.field("trophyhold", trophyhold);
    v.field("vvisible", vvisible);
    v.field("rippled", rippled);
    v.field("pitchmp", pitchmp);
    v.field("lsx", lsx);
    v.field("lsy", lsy);
    v.field("lsxx", lsxx);
    v.field("lsyy", lsyy);
    v.field("keysound", keysound);
    v.field("switchmute", switchmute);
    v.field("pln", pln);
    v.field("ppp", ppp);
    v.field("pl1", pl1);
    v.field("pl2", pl2);
    v.field("pl3", pl3);
    v.field("pl4", pl4);
    v.field("blink", blink);
    v.field("a", a);
    v.field("scoresub", scoresub);
    v.field("array", std::span<double>(array));
    v.field("csub", csub);
}

}  // namespace wp
