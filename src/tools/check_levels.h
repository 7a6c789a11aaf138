#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/kind.h"
#include "platform/levels/level_map.h"
#include "platform/levels/map_check.h"

namespace wp {

struct Options;

// `wickputt --check-levels [--levels DIR]`: checks every room's map (DIR's over the game's own)
// and the rules of the course that its pieces and its own properties ask for; lists each error
// and returns non-zero on any.
// With --help it prints the map vocabulary of the kinds that exist instead.
int checkLevels(const Options& o);

struct LevelsReport {
    std::vector<levels::MapProblem> errors;
    std::vector<std::string> missing;  // rooms with no map yet
    int maps = 0;
};

// The kind a course rule means by a game name, or null while there is none: a rule whose kind
// does not exist yet is skipped.
using KindLookup = std::function<const KindInfo*(const std::string&)>;
const KindInfo* registeredKind(const std::string& name);

// Checks the rooms' maps found in `levelsDir` over `ownDir`.
LevelsReport checkCourse(const std::string& levelsDir, const std::string& ownDir, const KindLookup& kinds,
                         const levels::CheckContext& ctx);

}  // namespace wp
