#include "core/play_state.h"

#include "platform/game.h"

namespace wp {

bool gamePaused(const Game& g) {
    const PauseState* p = g.first<PauseState>();
    return p && p->menuOpen();
}

double pauseRestart(const Game& g) {
    const PauseState* p = g.first<PauseState>();
    return p ? p->restartState() : 0;
}

void startAchievementTimer(Game& g, AchievementTimer t, int frames) {
    if (AchievementTimers* a = g.first<AchievementTimers>()) a->timers[std::size_t(t)] = frames;
}

const PyramidState* pyramidOf(const Game& g) { return g.first<PyramidState>(); }

bool pyramidLifted(const Game& g) {
    const PyramidState* p = pyramidOf(g);
    return p && p->lifted();
}

}  // namespace wp
