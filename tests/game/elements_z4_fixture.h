#pragma once
// The level checker's view of one fixture map of the fourth zone, changed as a test needs.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "elements_z1_fixture.h"
#include "tools/check_levels.h"

namespace wp::test {

inline nlohmann::json fixtureJson(const std::string& name) {
    std::ifstream in(z1Map(name));
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

// The problems the checker finds with a course of this one map as `room`, those that mention
// `about`.
inline std::vector<std::string> checkedAlone(const nlohmann::json& map, const std::string& room, const std::string& about) {
    std::filesystem::path dir = freshDataDir("check"), own = freshDataDir("own");
    std::ofstream(dir / (room + ".tmj")) << map.dump(1);
    LevelsReport rep = checkCourse(dir.string(), own.string(), registeredKind, {});
    std::vector<std::string> out;
    for (const levels::MapProblem& p : rep.errors)
        if (p.problem.find(about) != std::string::npos) out.push_back(p.problem);
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(own);
    return out;
}

}  // namespace wp::test
