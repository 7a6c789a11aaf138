#pragma once
#include "platform/instance.h"

namespace wp {

class Game;

// What the rest of the game asks of the pause menu, which is built above it: the menu kind answers.
struct PauseState : Instance {
    WP_FAMILY(PauseState, "pausestate", Instance)

    virtual bool menuOpen() const = 0;
    // The menu's restart: 1 while the camera slides out to play the hole again from scratch.
    virtual double restartState() const = 0;
    // The hole line's slide-in offset, in GUI pixels.
    virtual double holeLineOffset() const = 0;
};

// What the rest of the game asks of a pyramid hole's pyramid: the pyramid kind answers.
struct PyramidState : Instance {
    WP_FAMILY(PyramidState, "pyramidstate", Instance)

    virtual bool lifted() const = 0;     // off the ground: the hole is dark
    virtual bool isCleared() const = 0;  // down again after the hole was finished
    virtual void startEarthquake() = 0;  // the ball has dropped into the cup on its top
};

// The achievements reporter, built above the game's core: play starts its timers, each of which
// checks and reports one achievement when it fires.
struct AchievementTimers : Instance {
    WP_FAMILY(AchievementTimers, "achievementtimers", Instance)
};
// Starts timer `n` of the achievements reporter, when there is one, `frames` frames from now.
void startAchievementTimer(Game& g, int n, int frames);

// The pause menu is open.
bool gamePaused(const Game& g);
// The pause menu's restart state (0 when there is no menu).
double pauseRestart(const Game& g);

const PyramidState* pyramidOf(const Game& g);
bool pyramidLifted(const Game& g);

}  // namespace wp
