#pragma once
// The level checker run on one fixture map, changed first, saved as a room's map in a folder of
// its own: what the checker says about those changes.
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "elements_z1_fixture.h"
#include "tools/check_levels.h"

namespace wp::test {

inline LevelsReport checkFixtureAs(const std::string& fixture, const std::string& room,
                                   const std::function<void(nlohmann::json& objects)>& change) {
    std::ifstream in(z1Map(fixture));
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json map = nlohmann::json::parse(text.str());
    change(map["layers"][1]["objects"]);
    std::filesystem::path dir = freshDataDir("check-" + room);
    std::filesystem::create_directories(dir / "own");
    std::ofstream(dir / (room + ".tmj")) << map.dump(1);
    LevelsReport rep = checkCourse(dir.string(), (dir / "own").string(), registeredKind, {});
    std::filesystem::remove_all(dir);
    return rep;
}

}  // namespace wp::test
