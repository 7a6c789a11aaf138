#include "app/build_game.h"

#include <memory>

#include "achievements/achievements.h"
#include "core/controller.h"
#include "core/globals.h"
#include "core/rooms.h"
#include "elements/hole_rules.h"
#include "frontend/game_icon.h"
#include "frontend/hand.h"
#include "platform/game.h"
#include "platform/levels/room_builder.h"

namespace wp {

void buildGame(Game& game) {
    game.setRooms(courseRooms());
    game.setGlobals(std::make_unique<Globals>());
    game.buildRoom = levels::buildRoomFromMap;
    game.rulesOfMap = roomRulesOf;
    // The window shows the icon installed for the desktop's menus, at twice its size in units.
    game.windowIcon = [](Game& g) {
        return makeIcon([&g](const SpriteName& n) -> const Sprite& { return g.sprite(n); }, 2);
    };
    // The controller comes first, before any room, and lives for the whole run.
    // The pointer hand too, so a run started in any room shows it.
    game.onStart = [](Game& g) {
        // A missing or broken achievements table stops the start, not a later room.
        achievementTable(g);
        g.create<Controller>(0, 0);
        ensureHand(g);
    };
}

}  // namespace wp
