#pragma once
#include "ball/ball_motion.h"
#include "core/path_probes.h"

namespace wp {

class Game;

// The leading corner of a motion at (x, y).
void leadingCorner(const Roller& m, double x, double y, double& lx, double& ly);
// The segment of this frame and every probe on it. A clone passes moles: it probes none.
PathProbes probePath(const Roller& m, bool probeMoles = true);

// How a mover's rebound sounds and dusts.
struct BounceRules {
    bool sinking = false;    // a sinking ball never bounces
    bool dustDrifts = true;  // the ball's impact dust flies off; a clone's stays put
    bool dust = true;        // the ball makes none where a clone pad's sparks stand in for it
    // No bounce cue where the path also meets a switch block, which sounds its own (the ball's
    // rule; a clone's bounce always sounds).
    bool quietOnSwitch = false;
};

// The rebound from walls: reverses the vertical component when the vertical probe meets a wall
// and the horizontal one when the horizontal probe does, provided the whole segment meets one
// too. A segment that meets a wall only between the two axis probes (a corner) does not bounce.
// Speeds never change. Returns whether the mover bounced; its displacement is recomputed.
bool bounceOffWalls(Roller& m, PathProbes& p, const BounceRules& rules);

// The bounce cue: while `wallbounce` itself is not sounding, the cue of the current pitch step
// plays and the step climbs, up to the fourth.
void wallbounce(Game& g, double& pitchmp);
// Four puffs thrown up where a mover meets a wall.
void impactDust(Game& g, double x, double y, bool drifts);

}  // namespace wp
