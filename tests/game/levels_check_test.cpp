#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "core/rooms.h"
#include "hole_rules_fixture.h"
#include "levels_kinds.h"
#include "tools/check_levels.h"

namespace wp::test {
namespace {

using nlohmann::json;

std::filesystem::path freshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("wickputt-check-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The declared Tiled type is given apart from the JSON value, because the value alone does not
// settle it: the number 4 is a link when the type is "object" and a plain number when it is "int".
json property(const std::string& name, const std::string& type, json value) {
    return {{"name", name}, {"type", type}, {"value", std::move(value)}};
}

json point(int id, const std::string& kind, double x, double y, json props = json::array()) {
    return {{"id", id}, {"type", kind},  {"x", x},
            {"y", y},   {"point", true}, {"properties", std::move(props)}};
}

void writeMap(const std::filesystem::path& dir, const std::string& room, json objects, int tiles = 20,
              json mapProperties = json::array()) {
    int next = 1;
    for (const json& o : objects) next = std::max(next, o["id"].get<int>() + 1);
    json m = {{"type", "map"},
              {"version", "1.8"},
              {"tiledversion", "1.8.2"},
              {"orientation", "orthogonal"},
              {"renderorder", "right-down"},
              {"width", tiles},
              {"height", 20},
              {"tilewidth", 10},
              {"tileheight", 10},
              {"infinite", false},
              {"nextobjectid", next},
              {"nextlayerid", 2},
              {"tilesets", json::array()},
              {"properties", std::move(mapProperties)},
              {"layers",
               {{{"id", 1}, {"name", "pieces"}, {"type", "objectgroup"}, {"objects", std::move(objects)}}}}};
    std::ofstream(dir / (room + ".tmj")) << m.dump(1);
}

// The returned function holds its own copy of the map and can outlive the argument. A name that is
// not in it yields null, which tells the checker that the kind does not exist yet, and the rules
// about that kind then stay quiet.
KindLookup lookup(std::map<std::string, const KindInfo*> kinds) {
    return [kinds](const std::string& name) -> const KindInfo* {
        auto it = kinds.find(name);
        return it == kinds.end() ? nullptr : it->second;
    };
}

// The search covers the whole text, path included, so a folder name passed to freshDir must not
// contain the word looked for. The report's order is kept.
std::vector<std::string> errorsAbout(const LevelsReport& rep, const std::string& word) {
    std::vector<std::string> out;
    for (const levels::MapProblem& p : rep.errors)
        if (p.text().find(word) != std::string::npos) out.push_back(p.text());
    return out;
}

json laser(int id, double upto, double swtch, double ms) {
    return point(id, "test_laser", 100, 100,
                 json::array({property("upto", "float", upto), property("swtch", "float", swtch),
                              property("ms", "float", ms)}));
}

TEST(LevelCheck, a_maps_own_properties_are_checked_and_held_to_the_pieces_they_act_on) {
    auto dir = freshDir("props"), own = freshDir("own-empty");
    auto kinds = lookup({{"laser", &TestLaser::kind()}});
    json oneLaser = json::array({laser(1, 100, 50, 45)});
    writeMap(dir, "Hole18", json::array(), 20, tiledJson({{"sweeping_laser", true}}));
    writeMap(dir, "Hole19", oneLaser, 20,
             tiledJson({{"sweeping_laser", true}, {"hazard_restarts_hole", true}}));
    writeMap(dir, "Hole1", json::array(), 20, tiledJson({{"hazard_restarts_hole", true}}));
    writeMap(dir, "Hole2", json::array(), 20, tiledJson({{"flood_overlay", true}}));
    writeMap(dir, "Hole3", json::array(), 20, tiledJson({{"flood_overlay", true}, {"water", "wet_first"}}));
    writeMap(dir, "Hole4", json::array(), 20, tiledJson({{"watr", "flood"}, {"confetti", 0}}));
    LevelsReport rep = checkCourse(dir.string(), own.string(), kinds, {});
    std::vector<std::string> got;
    for (const levels::MapProblem& p : rep.errors)
        if (p.problem.find("ball") == std::string::npos && p.problem.find("exactly one") == std::string::npos)
            got.push_back(p.text());
    const std::string d = dir.string() + "/";
    EXPECT_EQ(got, (std::vector<std::string>{
                       d + "Hole4.tmj: map: map property \"confetti\" is a Tiled int, but it takes true or "
                           "false",
                       d + "Hole4.tmj: map: unknown map property \"watr\"",
                       d + "Hole1.tmj: map: hazard_restarts_hole is set, but the hole has no spikes or "
                           "lasers",
                       d + "Hole2.tmj: map: flood_overlay follows rising water: the map's water is still",
                       d + "Hole18.tmj: map: sweeping_laser is set, but the hole has no lasers",
                   }));

    // Without a laser kind the rules about lasers wait for one.
    rep = checkCourse(dir.string(), own.string(), lookup({}), {});
    for (const levels::MapProblem& p : rep.errors)
        EXPECT_EQ(p.problem.find("laser"), std::string::npos) << p.text();
}

TEST(LevelCheck, rules_of_every_map_apply_as_soon_as_their_kinds_exist) {
    auto dir = freshDir("rooms"), own = freshDir("own-empty2");
    auto kinds = lookup({{"ball", &TestMarker::kind()},
                         {"laser", &TestLaser::kind()},
                         {"cloner", &TestCloner::kind()},
                         {"clonee", &TestClonee::kind()},
                         {"switch", &TestSwitch::kind()}});
    auto cex = [](int to) { return json::array({property("cex", "object", to)}); };
    writeMap(dir, "Hole1",
             json::array({point(1, "test_marker", 30, 182), point(2, "test_cloner", 10, 10, cex(4)),
                          point(3, "test_cloner", 20, 10, cex(4)), point(4, "test_clonee", 30, 10),
                          point(5, "test_laser", 100, 100,
                                json::array({property("upto", "int", 100), property("swtch", "int", 50)})),
                          point(6, "test_switch", 50, 50, json::array({property("version", "int", 0)})),
                          point(7, "test_switch", 60, 50, json::array({property("on", "int", 1)}))}));
    writeMap(dir, "Hole1_0", json::array(), 30);
    writeMap(dir, "Hole1_1",
             json::array({point(1, "test_marker", 30, 182), point(2, "test_marker", 40, 182)}));
    LevelsReport rep = checkCourse(dir.string(), own.string(), kinds, {});
    std::vector<std::string> got;
    for (const levels::MapProblem& p : rep.errors) got.push_back(p.text());
    const std::string d = dir.string() + "/";
    EXPECT_EQ(
        got, (std::vector<std::string>{
                 d + "Hole1.tmj: object 5: a laser's set-up gives upto, swtch and ms; \"ms\" is missing",
                 d + "Hole1.tmj: object 4: a clonee is linked from exactly one cloner; this one from 2",
                 d + "Hole1.tmj: object 6: a version-0 switch starts off the course: its set-up gives on = 1",
                 d + "Hole1.tmj: object 7: only version-0 switches start with on = 1",
                 d + "Hole1_0.tmj: map: a hole room is 200 x 200 units; this map is 300 x 200",
                 d + "Hole1_0.tmj: map: a hole room holds exactly one ball; this one has 0",
                 d + "Hole1_1.tmj: map: a hole room holds exactly one ball; this one has 2",
             }));
}

TEST(LevelCheck, each_darkness_frame_is_the_picture_of_one_map) {
    auto dir = freshDir("dark"), own = freshDir("own-empty3");
    auto kinds = lookup({{"darkness", &TestMarker::kind()}});
    auto dark = [](int frame) {
        return json::array({point(50, "test_marker", 0, 0, json::array({property("frame", "int", frame)}))});
    };
    writeMap(dir, "Hole63", dark(0));
    writeMap(dir, "Hole64", dark(1));
    writeMap(dir, "Hole65", dark(0));
    writeMap(dir, "Hole66", json::array());
    LevelsReport rep = checkCourse(dir.string(), own.string(), kinds, {});
    const std::string d = dir.string() + "/";
    EXPECT_EQ(
        errorsAbout(rep, "darkness"),
        (std::vector<std::string>{d + "Hole65.tmj: object 50: darkness frame 0 is Hole63's picture already: "
                                      "give this hole's darkness a frame of its own"}));
}

TEST(LevelCheck, map_files_no_room_is_named_after_are_errors) {
    auto dir = freshDir("stray"), own = freshDir("own-empty4");
    writeMap(dir, "Hole1_5", json::array());
    LevelsReport rep = checkCourse(dir.string(), own.string(), lookup({}), {});
    ASSERT_EQ(rep.errors.size(), 1u);
    EXPECT_EQ(rep.errors[0].text(),
              (dir / "Hole1_5.tmj").string() + ": map: no room of the course has this name");
    EXPECT_EQ(rep.maps, 0);
}

TEST(LevelCheck, the_command_lists_each_error_and_exits_non_zero) {
    auto dir = freshDir("cli");
    writeMap(dir, "Hole1_0", json::array({point(3, "nosuchkind", 10, 10)}));
    std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
    std::string cmd = std::string("'") + WP_BINARY + "' --check-levels --levels '" + dir.string() + "' >'" +
                      out + "' 2>'" + err + "'";
    int status = std::system(cmd.c_str());
    EXPECT_NE(status, 0);
    std::ifstream e(err);
    std::string all((std::istreambuf_iterator<char>(e)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find((dir / "Hole1_0.tmj").string() + ": object 3: unknown kind \"nosuchkind\"\n"),
              std::string::npos)
        << all;
}

}  // namespace
}  // namespace wp::test
