#include "ball/ball_lost.h"

#include "core/ball.h"
#include "core/controller.h"
#include "core/piece.h"
#include "effects/dust.h"
#include "elements/hole_rules.h"
#include "elements/key.h"
#include "platform/game.h"

namespace wp {

namespace {

// A fresh ball moved to where the old one last lay safe; that place is its own last safe
// position too, and its aim starts there.
void placeSafe(Ball& b, double x, double y) {
    b.x = b.lsx = b.endx = b.endxx = x;
    b.y = b.lsy = b.endy = b.endyy = y;
}

// Positions this close count as the same.
constexpr double kSamePlace = 1e-5;
bool samePlace(double a, double b) { return a - b < kSamePlace && b - a < kSamePlace; }

}  // namespace

void explode(Ball& b) {
    Game& g = *b.g;
    for (int i = 0; i < 7; ++i) {
        double size = g.rng.real(1, 6);
        double dir = g.rng.real(0, 360);
        // Bigger puffs tend to be slower: size 6 takes 2.25 off the draw, so its speed lies
        // between −2.25 and 2.75 and can be negative.
        double spd = g.rng.real(0, 5) - 0.375 * size;
        makeDust(g, b.x, b.y, size, spd, dir);
    }
}

Ball* replaceBall(Ball& b) {
    Game& g = *b.g;
    double sx = b.xstart, sy = b.ystart;
    // The pattern plates are the hole's, not the ball's: the new ball knows them too.
    InstanceId plates[4] = {b.pl1, b.pl2, b.pl3, b.pl4};
    destroyBall(b);
    Ball* fresh = g.create<Ball>(sx, sy);
    fresh->pl1 = plates[0];
    fresh->pl2 = plates[1];
    fresh->pl3 = plates[2];
    fresh->pl4 = plates[3];
    return fresh;
}

Ball* die(Ball& b) {
    Game& g = *b.g;
    g.cues().play("spiked"_cue, false, 10);
    explode(b);
    Ball* fresh = replaceBall(b);
    if (Controller* c = controllerOf(g)) c->shake(2);
    return fresh;
}

Ball* returnToLastSafe(Ball& b) {
    double lx = b.lsx, ly = b.lsy;
    Ball* fresh = replaceBall(b);
    placeSafe(*fresh, lx, ly);
    return fresh;
}

void updateLastSafe(Ball& b) {
    // While the ball is rolling the old position stands, so a hazard met on the way sends it back
    // to where the stroke began.
    if (b.go != 1) return;
    b.lsx = b.x;
    b.lsy = b.y;
}

void spiked(Ball& b) {
    Game& g = *b.g;
    double lx = b.lsx, ly = b.lsy;
    Ball* fresh = die(b);
    Controller* c = controllerOf(g);
    double* strokes = c ? c->strokeEntry() : nullptr;
    // The fresh ball already lies at the start, so here it is not moved to the last safe position.
    if (holeRules(g).hazardRestartsHole) {
        if (strokes) *strokes = 0;
        restartPieces(g);
        return;
    }
    placeSafe(*fresh, lx, ly);
    if (lx == fresh->xstart && ly == fresh->ystart && !g.exists<Key>() && strokes) *strokes = 0;
}

void lasered(Ball& b) {
    Game& g = *b.g;
    g.cues().play("lasered"_cue, false, 10);
    explode(b);
    if (Controller* c = controllerOf(g)) c->shake(2);
    bool restarts = holeRules(g).hazardRestartsHole;
    bool offItsLines = !samePlace(b.x, b.lsxx) && !samePlace(b.y, b.lsyy);
    double lx = b.lsx, ly = b.lsy;
    Ball* fresh = replaceBall(b);
    if (offItsLines && !restarts) {
        placeSafe(*fresh, lx, ly);
        fresh->lsxx = lx;
        fresh->lsyy = ly;
    } else if (Controller* c = controllerOf(g)) {
        if (double* strokes = c->strokeEntry()) *strokes = 0;
    }
    if (restarts) restartPieces(g);
}

void struckByCart(Ball& b) {
    Game& g = *b.g;
    die(b);
    if (Controller* c = controllerOf(g))
        if (double* strokes = c->strokeEntry()) *strokes = 0;
    cartStrikePieces(g);
}

}  // namespace wp
