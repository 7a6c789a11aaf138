#pragma once

namespace wp {

class Game;
class Instance;
class Roller;

// Speed constants of the course.
namespace motion {
constexpr double kStop = 0.05;      // a magnitude at or below this is 0
constexpr double kSand = 0.87;      // sand's extra factor per frame
constexpr double kRampPush = 0.08;  // per frame
constexpr double kBeltPush = 0.1;   // slides and belts, per frame
}  // namespace motion

// This frame's displacement from the speeds and angles.
void displacementOf(const Roller& m, double& dx, double& dy);

// The terrain rules, each one a step of the movement order of a ball or a clone ball.
void decayMotion(Roller& m, double factor);
bool onSand(const Instance& self);
void sandDrag(Roller& m);  // the caller has seen the mover on sand
void stopSlowAxes(Roller& m);
void rampPush(Roller& m);
void foldNegatives(Roller& m);
void sideSlides(Roller& m);
// The belts under the mover, unless it is on sand. Returns whether the mover is on a belt that
// pushes it (for the belt's running sound).
bool beltPush(Roller& m, bool sand);
// The belts' running sound follows whether a mover is on a belt that pushes it.
void beltSound(Game& g, bool onBelt);

}  // namespace wp
