#include "ball/ball_walls.h"

#include "control/named_kind.h"
#include "effects/dust.h"
#include "elements/walls.h"
#include "platform/game.h"
#include "platform/instance.h"
#include "platform/sound/mixer.h"

namespace wp {

namespace {

Instance* probe(const Game& g, const PathProbes& p, const NamedKind& k, const Instance* self) {
    const KindInfo* info = k.get();
    return info ? g.firstOnSegment(p.lx, p.ly, p.lx + p.dx, p.ly + p.dy, *info, self) : nullptr;
}

void turnHalf(double& dir) {
    dir += 180;
    if (dir >= 360) dir -= 360;
}

}  // namespace

void leadingCorner(const MotionRef& m, double x, double y, double& lx, double& ly) {
    double ex = m.h_dir >= 90 && m.h_dir < 270 ? -1 : 1;
    double ey = m.v_dir >= 180 && m.v_dir < 360 ? 1 : -1;
    lx = x + ex;
    ly = y + ey;
}

PathProbes probePath(const MotionRef& m, bool probeMoles) {
    const Instance& self = m.self;
    const Game& g = *self.g;
    PathProbes p;
    leadingCorner(m, self.x, self.y, p.lx, p.ly);
    displacementOf(m, p.dx, p.dy);
    p.wall = g.firstOnSegment<Walls>(p.lx, p.ly, p.lx + p.dx, p.ly + p.dy, &self);
    p.wallVertical = g.firstOnSegment<Walls>(p.lx, p.ly, p.lx, p.ly + p.dy, &self);
    p.wallHorizontal = g.firstOnSegment<Walls>(p.lx, p.ly, p.lx + p.dx, p.ly, &self);
    Instance* spring = probe(g, p, kinds::spring, &self);
    if (m.v_dir > 180 && m.v_dir < 360) p.springDown = spring;
    if (m.v_dir > 0 && m.v_dir < 180) p.springUp = spring;
    p.key = probe(g, p, kinds::key, &self);
    p.switchblock = probe(g, p, kinds::switchblock, &self);
    p.cloner = probe(g, p, kinds::cloner, &self);
    p.clonee = probe(g, p, kinds::clonee, &self);
    p.pin = probe(g, p, kinds::pin, &self);
    p.spikes = probe(g, p, kinds::spikes, &self);
    p.laser = probe(g, p, kinds::laser, &self);
    p.bigcart = probe(g, p, kinds::bigcart, &self);
    p.bigcart2 = probe(g, p, kinds::bigcart2, &self);
    p.golfcart = probe(g, p, kinds::golfcart, &self);
    p.portal = probe(g, p, kinds::portal, &self);
    if (probeMoles) p.mole = probe(g, p, kinds::mole, &self);
    return p;
}

bool bounceOffWalls(MotionRef m, PathProbes& p, double& pitchmp, const BounceRules& rules) {
    if (!p.wall || rules.sinking || (!p.wallVertical && !p.wallHorizontal)) return false;
    Game& g = *m.self.g;
    auto rebound = [&](double& dir) {
        if (!(rules.quietOnSwitch && p.switchblock)) wallbounce(g, pitchmp);
        if (!(rules.noDustOnPad && (p.cloner || p.clonee))) impactDust(g, m.self.x, m.self.y, rules.dustDrifts);
        turnHalf(dir);
    };
    if (p.wallVertical) rebound(m.v_dir);
    if (p.wallHorizontal) rebound(m.h_dir);
    displacementOf(m, p.dx, p.dy);
    return true;
}

void wallbounce(Game& g, double& pitchmp) {
    Mixer& mixer = g.sound();
    if (mixer.isPlaying("wallbounce")) return;
    static const char* const cues[4] = {"wallbounce", "wallbounce1", "wallbounce2", "wallbounce3"};
    int step = pitchmp < 1 ? 1 : pitchmp > 4 ? 4 : int(pitchmp);
    mixer.play(cues[step - 1], false, 10);
    pitchmp = pitchmp + 1 > 4 ? 4 : pitchmp + 1;
}

void impactDust(Game& g, double x, double y, bool drifts) {
    for (int i = 0; i < 4; ++i) {
        double size = i == 0 ? g.rng.real(3, 8) : g.rng.real(1, 3);
        double dir = g.rng.real(0, 360);
        double spd = drifts ? g.rng.real(0, 2) - size / 8 : 0;
        makeDust(g, x, y, size, spd, dir);
    }
}

}  // namespace wp
