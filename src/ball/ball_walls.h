#pragma once
#include "ball/ball_motion.h"

namespace wp {

class Game;
class Instance;
struct Bigcart;
struct Bigcart2;
struct Golfcart;
struct Key;
struct Mole;
struct Pin;

// The stretch a ball is about to travel this frame, from its leading corner (one unit off its
// centre toward its motion on each axis) over the frame's displacement, and what lies on it.
// Every element reaction of the frame reads these same results. The pointers hold for the
// frame's step only.
struct PathProbes {
    double lx = 0, ly = 0;               // leading corner
    double dx = 0, dy = 0;               // the frame's displacement
    Instance* wall = nullptr;            // on the whole segment
    Instance* wallVertical = nullptr;    // from the corner over dy only
    Instance* wallHorizontal = nullptr;  // from the corner over dx only
    // What else lies on the segment, one probe per kind that reacts to it.
    Key* key = nullptr;
    Pin* pin = nullptr;
    Bigcart* bigcart = nullptr;
    Bigcart2* bigcart2 = nullptr;
    Golfcart* golfcart = nullptr;
    Mole* mole = nullptr;
};

// The leading corner of a motion at (x, y).
void leadingCorner(const MotionRef& m, double x, double y, double& lx, double& ly);
// The segment of this frame and every probe on it. A clone passes moles: it probes none.
PathProbes probePath(const MotionRef& m, bool probeMoles = true);

// How a mover's rebound sounds and dusts.
struct BounceRules {
    bool sinking = false;    // a sinking ball never bounces
    bool dustDrifts = true;  // the ball's impact dust flies off; a clone's stays put
};

// The rebound from walls: reverses the vertical component when the vertical probe meets a wall
// and the horizontal one when the horizontal probe does, provided the whole segment meets one
// too. A segment that meets a wall only between the two axis probes (a corner) does not bounce.
// Speeds never change. Returns whether the mover bounced; its displacement is recomputed.
bool bounceOffWalls(MotionRef m, PathProbes& p, double& pitchmp, const BounceRules& rules);

// The bounce cue: while `wallbounce` itself is not sounding, the cue of the current pitch step
// plays and the step climbs, up to the fourth.
void wallbounce(Game& g, double& pitchmp);
// Four puffs thrown up where a mover meets a wall.
void impactDust(Game& g, double x, double y, bool drifts);

}  // namespace wp
