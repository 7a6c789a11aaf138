#pragma once
#include <vector>

#include "platform/levels/level_map.h"

namespace wp {

// What the course's moving pieces ask of one map beyond their fields and links: a big cart of
// either kind names the route it follows; a mole handler names seven different moles, and every
// mole is one of a handler's; a darkness layer has a pyramid in its hole.
void checkElementPieces(const levels::LevelMap& map, std::vector<levels::MapProblem>& errors);

}  // namespace wp
