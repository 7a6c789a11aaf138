#include "ball/ball_walls.h"

#include "core/roller.h"
#include "effects/dust.h"
#include "elements/bigcart.h"
#include "elements/cloner.h"
#include "elements/golfcart.h"
#include "elements/key.h"
#include "elements/laser.h"
#include "elements/mole.h"
#include "elements/pin.h"
#include "elements/portal.h"
#include "elements/spikes.h"
#include "elements/switch.h"
#include "elements/walls.h"
#include "platform/game.h"
#include "platform/instance.h"

namespace wp {

namespace {

template <class T>
T* probe(const Game& g, const PathProbes& p, const Instance* self) {
    return g.firstOnSegment<T>(p.lx, p.ly, p.lx + p.dx, p.ly + p.dy, self);
}

// Keeps a direction from 0 up to 360 in that range: 270 becomes 450, then 90.
void turnHalf(double& dir) {
    dir += 180;
    if (dir >= 360) dir -= 360;
}

}  // namespace

void leadingCorner(const Roller& m, double x, double y, double& lx, double& ly) {
    double ex = m.h_dir >= 90 && m.h_dir < 270 ? -1 : 1;
    double ey = m.v_dir >= 180 && m.v_dir < 360 ? 1 : -1;
    lx = x + ex;
    ly = y + ey;
}

PathProbes probePath(const Roller& m, bool probeMoles) {
    const Instance& self = m;
    const Game& g = *self.g;
    PathProbes p;
    leadingCorner(m, self.x, self.y, p.lx, p.ly);
    displacementOf(m, p.dx, p.dy);
    p.wall = g.firstOnSegment<Walls>(p.lx, p.ly, p.lx + p.dx, p.ly + p.dy, &self);
    p.wallVertical = g.firstOnSegment<Walls>(p.lx, p.ly, p.lx, p.ly + p.dy, &self);
    p.wallHorizontal = g.firstOnSegment<Walls>(p.lx, p.ly, p.lx + p.dx, p.ly, &self);
    p.key = probe<Key>(g, p, &self);
    p.pin = probe<Pin>(g, p, &self);
    p.spikes = probe<Spikes>(g, p, &self);
    p.laser = probe<Laser>(g, p, &self);
    p.bigcart = probe<Bigcart>(g, p, &self);
    p.bigcart2 = probe<Bigcart2>(g, p, &self);
    p.golfcart = probe<Golfcart>(g, p, &self);
    if (probeMoles) p.mole = probe<Mole>(g, p, &self);
    p.cloner = probe<Cloner>(g, p, &self);
    p.clonee = probe<Clonee>(g, p, &self);
    p.portal = probe<Portal>(g, p, &self);
    p.switchBlock = probe<Switch>(g, p, &self);
    return p;
}

bool bounceOffWalls(Roller& m, PathProbes& p, const BounceRules& rules) {
    if (!p.wall || rules.sinking || (!p.wallVertical && !p.wallHorizontal)) return false;
    Game& g = *m.g;
    bool cue = !(rules.quietOnSwitch && p.switchBlock);
    auto rebound = [&](double& dir) {
        if (cue) wallbounce(g, m.pitchmp);
        if (rules.dust) impactDust(g, m.x, m.y, rules.dustDrifts);
        turnHalf(dir);
    };
    if (p.wallVertical) rebound(m.v_dir);
    if (p.wallHorizontal) rebound(m.h_dir);
    displacementOf(m, p.dx, p.dy);
    return true;
}

void wallbounce(Game& g, double& pitchmp) {
    Cues& mixer = g.cues();
    if (mixer.isPlaying("wallbounce"_cue)) return;
    static const CueName cues[4] = {"wallbounce"_cue, "wallbounce1"_cue, "wallbounce2"_cue,
                                    "wallbounce3"_cue};
    // The step is clamped before it becomes an index: a pitchmp of 2.7 plays the second cue and
    // leaves 3.7.
    int step = pitchmp < 1 ? 1 : pitchmp > 4 ? 4 : int(pitchmp);
    mixer.play(cues[step - 1], false, 10);
    pitchmp = pitchmp + 1 > 4 ? 4 : pitchmp + 1;
}

void impactDust(Game& g, double x, double y, bool drifts) {
    for (int i = 0; i < 4; ++i) {
        double size = i == 0 ? g.rng.real(3, 8) : g.rng.real(1, 3);
        double dir = g.rng.real(0, 360);
        // Bigger puffs are slower: a size of 8 takes a whole unit off the random speed.
        double spd = drifts ? g.rng.real(0, 2) - size / 8 : 0;
        makeDust(g, x, y, size, spd, dir);
    }
}

}  // namespace wp
