#include "app/build_game.h"

#include <memory>

#include "core/controller.h"
#include "core/globals.h"
#include "core/rooms.h"
#include "frontend/hand.h"
#include "frontend/window_icon.h"
#include "platform/game.h"
#include "platform/levels/room_builder.h"

namespace wp {

void buildGame(Game& game) {
    game.setRooms(courseRooms());
    game.setGlobals(std::make_unique<Globals>());
    game.buildRoom = levels::buildRoomFromMap;
    game.windowIcon = drawWindowIcon;
    // The controller comes first, before any room, and lives for the whole run.
    // The pointer hand too, so a run started in any room shows it.
    game.onStart = [](Game& g) {
        g.create<Controller>(0, 0);
        ensureHand(g);
    };
}

}  // namespace wp
