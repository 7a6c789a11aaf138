#include "elements/out_of_strokes.h"

#include "core/ball.h"
#include "core/controller.h"
#include "platform/game.h"

namespace wp {

bool outOfStrokesPanelUp(const Game& g) {
    const Controller* c = controllerOf(g);
    return c && c->retry == 1 && g.exists<Ball>();
}

}  // namespace wp
