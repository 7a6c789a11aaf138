#pragma once

namespace wp {

class Game;
class Instance;
class Roller;

// The motion a ball or a clone ball carries: two non-negative magnitudes, each with its angle in
// degrees. A frame moves it by (hspd·cos h_dir, −vspd·sin v_dir).
struct MotionRef {
    Instance& self;
    double& hspd;
    double& vspd;
    double& h_dir;
    double& v_dir;
};
MotionRef motionOf(Roller& r);

// Speed constants of the course.
namespace motion {
constexpr double kStop = 0.05;      // a magnitude at or below this is 0
constexpr double kSand = 0.87;      // sand's extra factor per frame
constexpr double kRampPush = 0.08;  // per frame
constexpr double kBeltPush = 0.1;   // slides and belts, per frame
}  // namespace motion

// This frame's displacement from the speeds and angles.
void displacementOf(const MotionRef& m, double& dx, double& dy);

// The terrain rules, each one a step of the movement order.
void decayMotion(MotionRef m, double factor);
bool onSand(const Instance& self);
void sandDrag(MotionRef m);  // the caller has seen the mover on sand
void stopSlowAxes(MotionRef m);
void rampPush(MotionRef m);
void foldNegatives(MotionRef m);
void sideSlides(MotionRef m);
// The belts under the mover, unless it is on sand. Returns whether the mover is on a belt that
// pushes it (for the belt's running sound).
bool beltPush(MotionRef m, bool sand);
// The belts' running sound follows whether a mover is on a belt that pushes it.
void beltSound(Game& g, bool onBelt);

}  // namespace wp
