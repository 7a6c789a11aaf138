#pragma once
#include "platform/game.h"

namespace wp {

// The part of a hole's rules that kinds below the course elements ask for. The hole rules
// (elements/hole_rules.h) hold it with the rest, read from the map's own properties.
struct SharedHoleRules : RoomRules {
    // Confetti falling on into this hole from another room keeps its colours instead of taking
    // this hole's zone's.
    bool confettiKeepsColours = false;
};

// The current room's (the common rules where its map sets none).
const SharedHoleRules& sharedHoleRules(const Game& g);

}  // namespace wp
