/*
 * Runs checkCourse over throwaway folders of generated maps and compares the problems it reports
 * word for word. The helpers build Tiled maps as JSON and write one file per room, and a lookup
 * hands the checker test kinds under the names its rules ask for. Most tests pass two folders, the
 * one holding the maps under test and an empty one, so no other map can influence the result. The
 * last test starts the built program instead and reads what it prints.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "core/rooms.h"
#include "levels_kinds.h"
#include "tools/check_levels.h"

namespace wp::test {
namespace {

using nlohmann::json;

// The process id in the name keeps test programs running side by side out of each other's folders.
// Leftovers are removed first, so within one process each name may be used once: a second call
// with the same name would empty the first caller's folder.
std::filesystem::path freshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("wickputt-check-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The declared Tiled type is given apart from the JSON value, because the value alone does not
// settle it: the number 4 is a link when the type is "object" and a plain number when it is "int".
json property(const std::string& name, const std::string& type, json value) {
    return {{"name", name}, {"type", type}, {"value", std::move(value)}};
}

// The kind goes under "type", and "point" is set because the object has no width or height.
json point(int id, const std::string& kind, double x, double y, json props = json::array()) {
    return {{"id", id}, {"type", kind}, {"x", x}, {"y", y}, {"point", true}, {"properties", std::move(props)}};
}

// Only the width can vary: tiles are 10 units wide, so the default 20 gives the 200 x 200 room the
// rules expect and 30 gives 300 x 200.
void writeMap(const std::filesystem::path& dir, const std::string& room, json objects, int tiles = 20) {
    // nextobjectid has to lie above every object id or the map is itself a problem. Ids 1 to 7
    // give 8, and a map with no objects keeps 1.
    int next = 1;
    for (const json& o : objects) next = std::max(next, o["id"].get<int>() + 1);
    json m = {{"type", "map"},        {"version", "1.8"},     {"tiledversion", "1.8.2"},
              {"orientation", "orthogonal"}, {"renderorder", "right-down"}, {"width", tiles},
              {"height", 20},         {"tilewidth", 10},      {"tileheight", 10},
              {"infinite", false},    {"nextobjectid", next}, {"nextlayerid", 2},
              {"tilesets", json::array()},
              {"layers", {{{"id", 1}, {"name", "pieces"}, {"type", "objectgroup"}, {"objects", std::move(objects)}}}}};
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // check reads it.
    std::ofstream(dir / (room + ".tmj")) << m.dump(1);
}

// Writes all 18 rooms of a zone, counted from 1: zone 2 starts 18 rooms after kRoomFirstHole.
// Rooms not named in `special` get an empty map, which makes the zone complete. A name in
// `special` that belongs to another zone is passed over without a word, so an entry must lie in
// the zone asked for.
void writeZone(const std::filesystem::path& dir, int zone, const std::map<std::string, json>& special) {
    for (int r = kRoomFirstHole + 18 * (zone - 1); r < kRoomFirstHole + 18 * zone; ++r) {
        auto it = special.find(roomName(r));
        writeMap(dir, roomName(r), it == special.end() ? json::array() : it->second);
    }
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

// All lasers stand on the same spot, since these tests compare only the three set-up values. Each
// laser in a map needs its own id.
json laser(int id, double upto, double swtch, double ms) {
    return point(id, "test_laser", 100, 100,
                 json::array({property("upto", "float", upto), property("swtch", "float", swtch), property("ms", "float", ms)}));
}

// Hole18 lacks the laser 100/50/50 from the start, yet the first check has to stay silent because
// Hole20 is absent. Once Hole20 is written the same map is an error, while the lasers of Hole18_1,
// Hole19 and Hole20 match the course and draw none.
TEST(LevelCheck, course_facts_wait_until_a_zone_has_all_its_maps) {
    auto dir = freshDir("zone2"), own = freshDir("own-empty");
    auto kinds = lookup({{"laser", &TestLaser::kind()}});
    std::map<std::string, json> zone = {
        {"Hole18", json::array({laser(1, 100, 50, 0)})},
        {"Hole18_1", json::array({laser(1, 100, 20, 0), laser(2, 100, 20, 0)})},
        {"Hole19", json::array({laser(1, 100, 50, 0), laser(2, 100, 50, 15), laser(3, 100, 50, 30), laser(4, 100, 50, 45)})},
    };
    writeZone(dir, 2, zone);
    std::filesystem::remove(dir / "Hole20.tmj");
    LevelsReport rep = checkCourse(dir.string(), own.string(), kinds, {});
    // The message is evaluated only when the expectation fails, that is, when errors[0] exists.
    EXPECT_TRUE(rep.errors.empty()) << rep.errors[0].text();
    // The zone's 18 maps less Hole20. Every other room of the course counts as missing, which is
    // reported apart from the errors.
    EXPECT_EQ(rep.maps, 17);
    EXPECT_EQ(rep.missing.size(), std::size_t(kRoomCount - 17));

    writeMap(dir, "Hole20", json::array({laser(1, 100, 50, 45)}));
    rep = checkCourse(dir.string(), own.string(), kinds, {});
    EXPECT_EQ(errorsAbout(rep, "laser"),
              (std::vector<std::string>{(dir / "Hole18.tmj").string() +
                                        ": map: lasers (upto/swtch/ms) here: 100/50/0; the course has: 100/50/0, 100/50/50"}));

    // Without a laser kind the rule waits for one.
    rep = checkCourse(dir.string(), own.string(), lookup({}), {});
    EXPECT_TRUE(errorsAbout(rep, "laser").empty());
}

// Only three rooms have maps here, so no zone is complete, and these rules must still report. The
// whole list is compared, which pins the order of the problems as well as their wording.
TEST(LevelCheck, rules_of_every_map_apply_as_soon_as_their_kinds_exist) {
    auto dir = freshDir("rooms"), own = freshDir("own-empty2");
    auto kinds = lookup({{"ball", &TestMarker::kind()},
                         {"laser", &TestLaser::kind()},
                         {"cloner", &TestCloner::kind()},
                         {"clonee", &TestClonee::kind()},
                         {"switch", &TestSwitch::kind()}});
    auto cex = [](int to) { return json::array({property("cex", "object", to)}); };
    // One map breaks four rules: cloners 2 and 3 share clonee 4, laser 5 has no ms, switch 6 is
    // version 0 without on = 1, and switch 7 has on = 1 while its version stays at the default 1.
    // Its single marker, standing in for the ball, keeps the ball rule satisfied.
    writeMap(dir, "Hole1",
             json::array({point(1, "test_marker", 30, 182), point(2, "test_cloner", 10, 10, cex(4)),
                          point(3, "test_cloner", 20, 10, cex(4)), point(4, "test_clonee", 30, 10),
                          point(5, "test_laser", 100, 100, json::array({property("upto", "int", 100), property("swtch", "int", 50)})),
                          point(6, "test_switch", 50, 50, json::array({property("version", "int", 0)})),
                          point(7, "test_switch", 60, 50, json::array({property("on", "int", 1)}))}));
    writeMap(dir, "Hole1_0", json::array(), 30);
    writeMap(dir, "Hole1_1", json::array({point(1, "test_marker", 30, 182), point(2, "test_marker", 40, 182)}));
    LevelsReport rep = checkCourse(dir.string(), own.string(), kinds, {});
    std::vector<std::string> got;
    for (const levels::MapProblem& p : rep.errors) got.push_back(p.text());
    const std::string d = dir.string() + "/";
    EXPECT_EQ(got, (std::vector<std::string>{
                       d + "Hole1.tmj: object 5: a laser's set-up gives upto, swtch and ms; \"ms\" is missing",
                       d + "Hole1.tmj: object 4: a clonee is linked from exactly one cloner; this one from 2",
                       d + "Hole1.tmj: object 6: a version-0 switch starts off the course: its set-up gives on = 1",
                       d + "Hole1.tmj: object 7: only version-0 switches start with on = 1",
                       d + "Hole1_0.tmj: map: a hole room is 200 x 200 units; this map is 300 x 200",
                       d + "Hole1_0.tmj: map: a hole room holds exactly one ball; this one has 0",
                       d + "Hole1_1.tmj: map: a hole room holds exactly one ball; this one has 2",
                   }));
}

TEST(LevelCheck, switch_counts_and_darkness_frames_of_the_fourth_zone) {
    auto dir = freshDir("zone4"), own = freshDir("own-empty3");
    auto kinds = lookup({{"switch", &TestSwitch::kind()}, {"darkness", &TestMarker::kind()}});
    // Gives on = 1 with version 0, because a version-0 switch without it is an error of its own.
    // The id also shifts x, so the switches do not lie on one another.
    auto v0 = [](int id, json extra = json::array()) {
        json props = json::array({property("version", "int", 0), property("on", "int", 1)});
        for (json& e : extra) props.push_back(e);
        return point(id, "test_switch", 20.0 + id, 100, props);
    };
    // Leaves version unset, so the field's default of 1 counts.
    auto plain = [](int id) { return point(id, "test_switch", 20.0 + id, 120); };
    std::map<std::string, json> zone = {
        {"Hole55", json::array({v0(1), v0(2), plain(3), plain(4)})},
        {"Hole56", json::array({v0(1), v0(2), plain(3)})},  // the course has three version-0 switches here
        {"Hole57", json::array({v0(1), v0(2), v0(3), v0(4), v0(5), v0(6), v0(7, json::array({property("drawy", "int", -1)})),
                                point(8, "test_switch", 40, 40, json::array({property("drawy", "float", -1)}))})},
        {"Hole58", json::array({v0(1), v0(2), point(3, "test_switch", 40, 40,
                                                    json::array({property("sprite", "string", "spr_switchS")}))})},
    };
    // Hole63 to Hole72 get the darkness frames 0 to 9, except that Hole65 gets 7 where its turn in
    // the loop would give 2. Id 50 leaves the low ids free for the switches added to Hole71 below.
    for (int k = 0; k < 10; ++k) {
        std::string r = "Hole" + std::to_string(63 + k);
        int frame = r == "Hole65" ? 7 : k;
        json d = point(50, "test_marker", 0, 0, json::array({property("frame", "int", frame)}));
        if (zone.count(r)) zone[r].push_back(d);
        else zone[r] = json::array({d});
    }
    zone["Hole71"].push_back(v0(1));
    zone["Hole71"].push_back(point(2, "test_switch", 40, 40, json::array({property("sprite", "string", "spr_switchS")})));
    writeZone(dir, 4, zone);
    // Hole61 was written empty and Hole72 holds only its darkness, so both are reported for their
    // switches alongside Hole56.
    LevelsReport rep = checkCourse(dir.string(), own.string(), kinds, {});
    std::vector<std::string> got = errorsAbout(rep, "switches here"), dark = errorsAbout(rep, "darkness");
    const std::string d = dir.string() + "/";
    EXPECT_EQ(got, (std::vector<std::string>{
                       d + "Hole56.tmj: map: switches here: 2 version 0 (0 small, 0 medium), 0 small version 1, drawy: "
                           "none, depths: none; the course has: 3 version 0 (0 small, 0 medium), 0 small version 1, "
                           "drawy: none, depths: none",
                       d + "Hole61.tmj: map: switches here: 0 version 0 (0 small, 0 medium), 0 small version 1, drawy: "
                           "none, depths: none; the course has: 25 version 0 (20 small, 0 medium), 16 small version 1, "
                           "drawy: none, depths: -1, -3",
                       d + "Hole72.tmj: map: switches here: 0 version 0 (0 small, 0 medium), 0 small version 1, drawy: "
                           "none, depths: none; the course has: 4 version 0 (0 small, 2 medium), 2 small version 1, "
                           "drawy: none, depths: none",
                   }));
    EXPECT_EQ(dark, (std::vector<std::string>{d + "Hole65.tmj: map: darkness frames here: 7; the course has: 2"}));
}

TEST(LevelCheck, map_files_no_room_is_named_after_are_errors) {
    auto dir = freshDir("stray"), own = freshDir("own-empty4");
    writeMap(dir, "Hole1_5", json::array());
    LevelsReport rep = checkCourse(dir.string(), own.string(), lookup({}), {});
    // Asserted, not just expected, because the next line reads errors[0].
    ASSERT_EQ(rep.errors.size(), 1u);
    EXPECT_EQ(rep.errors[0].text(), (dir / "Hole1_5.tmj").string() + ": map: no room of the course has this name");
    EXPECT_EQ(rep.maps, 0);
}

TEST(LevelCheck, the_command_lists_each_error_and_exits_non_zero) {
    auto dir = freshDir("cli");
    writeMap(dir, "Hole1_0", json::array({point(3, "nosuchkind", 10, 10)}));
    std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
    std::string cmd = std::string("'") + WP_BINARY + "' --check-levels --levels '" + dir.string() + "' >'" + out +
                      "' 2>'" + err + "'";
    // The result is a raw wait status, of which only zero or non-zero is used. The text looked for
    // below shows that the map was really checked, and a search leaves room for other errors in
    // the same output.
    int status = std::system(cmd.c_str());
    EXPECT_NE(status, 0);
    std::ifstream e(err);
    std::string all((std::istreambuf_iterator<char>(e)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find((dir / "Hole1_0.tmj").string() + ": object 3: unknown kind \"nosuchkind\"\n"), std::string::npos)
        << all;
}

}  // namespace
}  // namespace wp::test
