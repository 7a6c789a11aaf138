#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/levels/level_map.h"

namespace wp::levels {

struct CheckContext {
    // Whether a sprite of that name exists; sprite names go unchecked when empty.
    std::function<bool(const std::string&)> spriteExists;
};

// Everything that keeps a parsed map from being built as it says: unknown map properties and
// map properties of the wrong type, unknown kinds and properties,
// values of the wrong type, links to nothing or to the wrong kind, one-sided pairs, routes and
// shapes that are not routes and shapes, anything outside the room. In map order.
std::vector<MapProblem> checkMap(const LevelMap& map, const CheckContext& ctx);

}  // namespace wp::levels
