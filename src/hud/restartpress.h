#pragma once
#include <array>

namespace wp {

class Game;

// The hole reset: every mechanism of the hole back to its start state, the ball back at its start,
// the hole's strokes zeroed, and the out-of-strokes state ended 30 frames later. Run by the retry
// button, by the Back key while the hole is out of strokes, and by two hazard deaths.
void restartpress(Game& g);
// The same without its first two steps (the strokes and the out-of-strokes countdown): a death in
// Hole20 or Hole71, whose caller has zeroed the strokes itself and leaves the flags alone.
void resetHoleMechanisms(Game& g);

// The steps of the reset, in the order they run.
enum class ResetStep {
    StrokeEntry = 1,  // the hole's stroke entry = 0
    RetryCountdown,   // the controller's timer 3 = 30 frames
    Ball,             // back at its start, pattern progress 0
    Lasers,           // start y, go = 0
    Springs,          // sprung = 0
    Keys,             // start x, unlocked = 0
    KeyGates,         // gate1: start x, open = 0, incr = 0
    Bigcarts,         // each replaced by a new one at its start
    Pins,             // each replaced by a new one at its start
    Bigcarts2,        // each replaced by a new one at its start
    Clones,           // removed
    CloneTrails,      // ctrail: removed
    BallTrails,       // trail: removed (the ball makes a new one)
    Cloners,          // expired = 0
    Clonees,          // expired = 0
    PatternPlates,    // Hole64: the ball's four pattern plates pressed = 0
    PatternGates,     // open = 0
    PatternHandlers,  // timer 0 = 120 frames, ready = 0: the demonstration plays again
    Plates,           // pressed = 0, timer = -1, cloned = 0, cloneheld = 0, fill = 0
    PlateGates,       // gate2: start x, open = 0, incr = 0
    Switches,         // on = 0 for version 0, else 1
    Zone4Walls,       // hang = 0, on = 1, start = 0
    Bridges,          // whole again: seen = 1, fell = 0, first frame of spr_bridge, still
    Bridges2,         // the same with spr_bridge2
};
constexpr int kResetSteps = 24;

// Each step works on its kind by the game's name and the fields named above. An element whose
// start state needs more (set-up values from its map, say) installs its own step here from its
// file's static initialiser; the installed step then runs in that place instead.
using ResetStepFn = void (*)(Game&);
std::array<ResetStepFn, kResetSteps + 1>& resetStepOverrides();
// Runs one step (its override, or the step as written against the kind).
void runResetStep(Game& g, ResetStep step);

}  // namespace wp
