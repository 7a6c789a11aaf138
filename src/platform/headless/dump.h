#pragma once
#include <nlohmann/json.hpp>

namespace wp {

class Game;
class Instance;

// One frame's state as JSON: room, view, GUI size, globals, the controller, every instance with
// its fields by name, what sounds and which service calls were made.
nlohmann::json dumpFrame(Game& game);
nlohmann::json dumpFields(Instance& inst);

}  // namespace wp
