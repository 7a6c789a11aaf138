#include "ball/ball_water.h"

#include "ball/ball_lost.h"
#include "core/ball.h"
#include "core/controller.h"
#include "elements/bridge.h"
#include "elements/hole_rules.h"
#include "elements/log.h"
#include "elements/sinking_ball.h"
#include "elements/watersurf.h"
#include "platform/game.h"

namespace wp {

namespace {

const CueName kSplashCues[3] = {"ballinwater1"_cue, "ballinwater2"_cue, "ballinwater3"_cue};

bool overWater(const Ball& b) {
    const Watersurf* w = b.g->first<Watersurf>();
    return w && w->covers(b.x, b.y);
}

// Tests the point and its four neighbours one unit away, so a ball just beside a bridge still
// counts as on it.
bool onAnyBridge(const Game& g, double x, double y) {
    return g.atPoint(x, y, BridgeBase::kind()) || g.atPoint(x - 1, y, BridgeBase::kind()) ||
           g.atPoint(x, y - 1, BridgeBase::kind()) || g.atPoint(x + 1, y, BridgeBase::kind()) ||
           g.atPoint(x, y + 1, BridgeBase::kind());
}

}  // namespace

void bridgesAndLogs(Ball& b) {
    Game& g = *b.g;
    touchBridges(g, b.x, b.y);
    if (!onAnyBridge(g, b.x, b.y) && !overWater(b)) updateLastSafe(b);
    if (const Log* l = logUnder(g, b.x, b.y)) {
        double dx = logDrift(*l);
        b.x += dx;
        b.endxx += dx;
    }
}

bool sinkInWater(Ball& b) {
    Game& g = *b.g;
    if (b.in != 0 || b.sunk != 0 || !overWater(b) || logUnder(g, b.x, b.y) || carriedByBridge(g, b.x, b.y))
        return false;
    b.go = 0;
    SinkingBall* s = g.create<SinkingBall>(b.x, b.y);
    s->hspd = b.hspd;
    s->vspd = b.vspd;
    s->h_dir = b.h_dir;
    s->v_dir = b.v_dir;
    g.cues().play(kSplashCues[g.rng.whole(0, 2)], false, 10);
    if (Watersurf* w = g.first<Watersurf>()) w->floodBack();
    Controller* c = controllerOf(g);
    double* strokes = c ? c->strokeEntry() : nullptr;
    if (holeRules(g).sinkToTee) {
        replaceBall(b);
        if (strokes) *strokes = 0;
    } else {
        Ball* fresh = returnToLastSafe(b);
        if (fresh->x == fresh->xstart && fresh->y == fresh->ystart && strokes) *strokes = 0;
    }
    if (c) c->shake(2);
    return true;
}

bool offTheRiver(Ball& b) {
    // Both edges belong to the river: x of 0 or 200 is still inside.
    if (!holeRules(*b.g).riverSides || (b.x >= 0 && b.x <= 200)) return false;
    die(b);
    return true;
}

}  // namespace wp
