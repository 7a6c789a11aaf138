#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "elements_z1_fixture.h"
#include "tools/check_levels.h"

namespace wp {
namespace {

using nlohmann::json;

// The water problems `--check-levels` reports for one map of `objects` saved as `room`, with the
// rules of that hole of the course.
std::vector<std::string> waterProblems(const std::string& room, const json& objects) {
    std::filesystem::path dir = test::freshDataDir("z3check-" + room),
                          own = test::freshDataDir("z3check-own");
    json m = {{"type", "map"},
              {"version", "1.8"},
              {"tiledversion", "1.8.2"},
              {"orientation", "orthogonal"},
              {"renderorder", "right-down"},
              {"width", 20},
              {"height", 20},
              {"tilewidth", 10},
              {"tileheight", 10},
              {"infinite", false},
              {"nextobjectid", 10},
              {"nextlayerid", 2},
              {"tilesets", json::array()},
              {"properties", test::courseRulesJson(room)},
              {"layers", {{{"id", 1}, {"name", "water"}, {"type", "objectgroup"}, {"objects", objects}}}}};
    std::ofstream(dir / (room + ".tmj")) << m.dump(1);
    LevelsReport rep = checkCourse(dir.string(), own.string(), registeredKind, {});
    std::vector<std::string> out;
    for (const levels::MapProblem& p : rep.errors)
        if (p.problem.find("water") != std::string::npos || p.problem.find("flood") != std::string::npos)
            out.push_back(p.problem);
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(own);
    return out;
}

json surface() { return {{"id", 2}, {"type", "watersurf"}, {"x", 0}, {"y", 0}, {"point", true}}; }

json area(bool flood) {
    json o = {{"id", 1}, {"type", "water"}, {"x", 0}, {"y", 80}, {"width", 200}, {"height", 40}};
    if (flood) o["properties"] = json::array({{{"name", "flood"}, {"type", "bool"}, {"value", true}}});
    return o;
}

TEST(Z3Check, water_is_an_area_of_a_hole_with_a_water_surface_with_flood_land_only_where_the_water_rises) {
    struct Case {
        const char* room;
        json water;
        bool surface;
        const char* problem;  // a word of the one problem, or none
    };
    const Case cases[] = {
        {"Hole37", area(false), true, nullptr},
        {"Hole52", area(true), true, nullptr},
        {"Hole54", area(true), true, nullptr},
        {"Hole37", area(true), true, "flood land"},
        {"Hole10", area(false), false, "water surface"},
        {"Hole37", json{{"id", 1}, {"type", "water"}, {"x", 50}, {"y", 50}, {"point", true}}, true,
         "an area"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.room) + " " + k.water.dump());
        json objects = json::array({k.water});
        if (k.surface) objects.push_back(surface());
        std::vector<std::string> p = waterProblems(k.room, objects);
        if (!k.problem) {
            EXPECT_TRUE(p.empty()) << p.front();
            continue;
        }
        ASSERT_EQ(p.size(), 1u);
        EXPECT_NE(p[0].find(k.problem), std::string::npos) << p[0];
    }
}

}  // namespace
}  // namespace wp
