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
// The reporter's timers, one per achievement, in the order of its table.
enum class AchievementTimer {
    Silver,       // a silver trophy in some zone
    Gold,         // a gold trophy in some zone
    SunnyMeadow,  // the unlock pointer past room 17, 35, 53 or 71: one for each zone
    TwilightLabs,
    PebbleCove,
    DuneRelics,
    Calculated,        // holes in one, counted up to 10
    PrecisionPutting,  // holes in one, counted up to 20
    WalkSpoiled,       // putts, counted up to 100
    Veteran,           // putts, counted up to 300
    Completionist,     // the whole course unlocked
    MidasTouch,        // gold trophies, a quarter each
};
constexpr int kAchievementTimerCount = 12;
// Starts timer `t` of the achievements reporter, when there is one, `frames` frames from now.
void startAchievementTimer(Game& g, AchievementTimer t, int frames);

// The pause menu is open.
bool gamePaused(const Game& g);
// The pause menu's restart state (0 when there is no menu).
double pauseRestart(const Game& g);

const PyramidState* pyramidOf(const Game& g);
bool pyramidLifted(const Game& g);

}  // namespace wp
