#include "hud/restartpress.h"

#include "core/controller.h"
#include "core/piece.h"
#include "platform/game.h"

namespace wp {

namespace {
constexpr int kRetryEndFrames = 30;
}  // namespace

void restartpress(Game& g) {
    if (Controller* c = controllerOf(g)) {
        if (double* e = c->strokeEntry()) *e = 0;
        c->timers[Controller::kTimerRetryEnd] = kRetryEndFrames;
    }
    restartPieces(g);
}

}  // namespace wp
