#include "ball/ball_motion.h"

#include <cmath>
#include <numbers>

#include "core/roller.h"
#include "elements/conveyors.h"
#include "elements/ramp.h"
#include "elements/sand.h"
#include "platform/fmath.h"
#include "platform/game.h"

namespace wp {

namespace {

constexpr double kDeg = std::numbers::pi / 180;

// Pieces are turned in quarter turns; a map's angle may carry rounding from its conversion.
bool facing(double angle, double quarter) { return std::abs(angle - quarter) < 1e-6; }

template <class T>
T* under(const Instance& self) {
    return self.g->overlapAt<T>(&self, self.x, self.y);
}

// A belt sets the motion on its axis to its own direction and speeds it up.
void pushAlong(Roller& m, double angle) {
    using motion::kBeltPush;
    if (facing(angle, 0)) {
        m.hspd += kBeltPush;
        m.h_dir = 0;
    } else if (facing(angle, 180)) {
        m.hspd += kBeltPush;
        m.h_dir = 180;
    } else if (facing(angle, 90)) {
        m.vspd += kBeltPush;
        m.v_dir = 90;
    } else if (facing(angle, 270)) {
        m.vspd += kBeltPush;
        m.v_dir = 270;
    }
}

void fold(double& spd, double& dir) {
    if (spd < 0) {
        dir += 180;
        spd = -spd;
    }
    // Exactly 360 stays as it is; the direction tests in `rampPush` still read it as rightward.
    if (dir > 360) dir -= 360;
}

}  // namespace

void displacementOf(const Roller& m, double& dx, double& dy) {
    dx = m.hspd * fm::cos(m.h_dir * kDeg);
    dy = -m.vspd * fm::sin(m.v_dir * kDeg);
}

void decayMotion(Roller& m, double factor) {
    m.vspd *= factor;
    m.hspd *= factor;
}

bool onSand(const Instance& self) { return under<Sand>(self) != nullptr; }

void sandDrag(Roller& m) {
    m.hspd *= motion::kSand;
    m.vspd *= motion::kSand;
}

void stopSlowAxes(Roller& m) {
    if (m.hspd <= motion::kStop) m.hspd = 0;
    if (m.vspd <= motion::kStop) m.vspd = 0;
}

void rampPush(Roller& m) {
    const Ramp* r = under<Ramp>(m);
    if (!r) return;
    using motion::kRampPush;
    double a = r->rotation;
    bool leftward = m.h_dir >= 90 && m.h_dir <= 270;
    bool upward = m.v_dir >= 0 && m.v_dir <= 180;
    if (facing(a, 0))
        m.hspd += leftward ? -kRampPush : kRampPush;
    else if (facing(a, 180))
        m.hspd += leftward ? kRampPush : -kRampPush;
    else if (facing(a, 90))
        m.vspd += upward ? kRampPush : -kRampPush;
    else if (facing(a, 270))
        m.vspd += upward ? -kRampPush : kRampPush;
}

void foldNegatives(Roller& m) {
    fold(m.hspd, m.h_dir);
    fold(m.vspd, m.v_dir);
}

void sideSlides(Roller& m) {
    if (under<Rightslide>(m)) {
        m.hspd += motion::kBeltPush;
        m.h_dir = 0;
    }
    if (under<Leftslide>(m)) {
        m.hspd += motion::kBeltPush;
        m.h_dir = 180;
    }
}

bool beltPush(Roller& m, bool sand) {
    const Slide* belt = under<Slide>(m);
    const Switchslide* sw = under<Switchslide>(m);
    if (sand || (!belt && !sw)) return false;
    if (belt) pushAlong(m, belt->rotation);
    if (sw) pushAlong(m, sw->rotation);
    return true;
}

// Called every frame, so the loop is started only when it is not yet playing.
void beltSound(Game& g, bool onBelt) {
    Cues& mixer = g.cues();
    if (!onBelt)
        mixer.stop("beltloop"_cue);
    else if (!mixer.isPlaying("beltloop"_cue))
        mixer.play("beltloop"_cue, true, 10);
}

}  // namespace wp
