#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/rooms.h"
#include "game_fixture.h"
#include "levels_kinds.h"
#include "platform/levels/map_check.h"
#include "platform/levels/room_builder.h"
#include "platform/levels/vocabulary.h"

namespace wp::test {
namespace {

using levels::LevelMap;
using nlohmann::json;

// The tests below address this map by object id, by layer and property position, and in one place
// by its raw text, so renumbering, reordering or reformatting it breaks them.
const std::string kFixture = WP_TEST_DIR "/fixtures/links.tmj";

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The prefix keeps these folders apart from those that other tests ask for under the same short
// name.
std::filesystem::path freshDir(const std::string& name) { return test::freshDataDir("levels-" + name); }

// buildRoom is left unset, so the caller lays the pieces itself. The rooms must be set before the
// game is started. Each call empties the same data folder, so two such games should not be in use
// at once.
std::unique_ptr<Game> bareGame() {
    GameOptions o;
    o.pixels = false;
    o.dataDir = freshDir("data").string();
    auto g = std::make_unique<Game>(o);
    g->setRooms(courseRooms());
    return g;
}

template <class T>
T* only(Game& g) {
    // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value. A
    // wrong count is recorded and the test carries on.
    EXPECT_EQ(g.count<T>(), 1) << T::kind().name;
    return g.first<T>();
}

// Builds the fixture's pieces into a game's room (its own map, through the loader's own steps).
std::unique_ptr<Game> buildFixture() {
    auto g = bareGame();
    g->start(kRoomFirstHole);
    // loadMap finishes before buildLevel is entered, so a map that fails its check throws MapError
    // with no piece made. The pieces arrive after start has returned, which is why the order
    // relative to roomStart is tested separately, through buildRoom.
    levels::buildLevel(*g, levels::loadMap(kFixture, levels::checkContextFor(*g)));
    return g;
}

// Links are object ids in the file and instance ids in the game, so they are followed through get
// and not compared with numbers from the map. The final count of ten is two portals, two walls,
// and one each of cloner, clonee, plate, gate, cart and switch.
TEST(LevelLoader, fixture_builds_every_piece_with_its_links_resolved) {
    auto g = buildFixture();
    ASSERT_EQ(g->count<TestPortal>(), 2);
    TestPortal* a = g->first<TestPortal>();
    TestPortal* b = g->get<TestPortal>(a->partner);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->partner, a->id);
    EXPECT_EQ(a->x, 40);
    EXPECT_EQ(b->y, 50);
    EXPECT_EQ(a->face, "level");
    EXPECT_TRUE(b->reverse);

    TestCloner* cloner = only<TestCloner>(*g);
    EXPECT_EQ(g->get<TestClonee>(cloner->cex), only<TestClonee>(*g));
    EXPECT_EQ(cloner->rotation, 90) << "Tiled's 270 clockwise is 90 counter-clockwise";

    TestGate* gate = only<TestGate>(*g);
    EXPECT_EQ(g->get<TestPlate>(gate->plate), only<TestPlate>(*g));
    EXPECT_EQ(g->count<Walls>(), 3) << "two walls and the gate, which is of the walls family";

    TestCart* cart = only<TestCart>(*g);
    // The polyline becomes a flat list of x, y pairs in room units, not offsets from its first
    // point: (30, 150), (30, 40), (170, 40), (170, 150).
    EXPECT_EQ(cart->route, (std::vector<double>{30, 150, 30, 40, 170, 40, 170, 150}));
    EXPECT_EQ(cart->spd, 1.5);
    // Routes, art and notes are not pieces.
    EXPECT_EQ(g->instancesInOrder().size(), 10u);
}

// Rotation turns about the object's own x, y, with y pointing down. For the post, the far corner
// at offset (20, 10) turns to (-10, 20) and lands on (90, 120). The probes sit half a unit inside
// or outside an edge, or well within a shape, so a shift of one unit shows up.
TEST(LevelLoader, areas_become_masks_placed_and_rotated_as_in_the_editor) {
    auto g = buildFixture();
    // The post: 20 x 10 at (100, 100) turned 90 degrees clockwise covers x 90..100, y 100..120.
    EXPECT_NE(g->atPoint(95, 119.5, Walls::kind()), nullptr);
    // Inside the post if the rotation were ignored.
    EXPECT_EQ(g->atPoint(105, 105, Walls::kind()), nullptr);
    EXPECT_EQ(g->atPoint(95, 99.5, Walls::kind()), nullptr);
    // The top wall's rectangle and the gate's.
    EXPECT_NE(g->atPoint(199.5, 7.5, Walls::kind()), nullptr);
    // Just below the top wall, which is 8 units high.
    EXPECT_EQ(g->atPoint(100, 8.5, Walls::kind()), nullptr);
    // A query for the walls family also finds kinds derived from it, and here returns the gate
    // itself.
    EXPECT_EQ(g->atPoint(100, 64, Walls::kind()), g->first<TestGate>());
    // A point piece keeps its sprite's mask (none here).
    EXPECT_EQ(g->first<TestCart>()->shape, nullptr);
}

TEST(LevelLoader, placement_comes_before_create_and_set_up_values_after_it) {
    auto g = buildFixture();
    TestCart* cart = only<TestCart>(*g);
    // Both recorded values start at -1 and are copied in create, so 30 and 0 can only come from a
    // placement that was already done.
    EXPECT_EQ(cart->xAtCreate, 30);
    EXPECT_EQ(cart->angleAtCreate, 0);
    TestSwitch* sw = only<TestSwitch>(*g);
    EXPECT_EQ(sw->on, 1) << "the map's on over the create handler's 0";
    // create does not touch version, so this is the map's 0 over the field's default of 1.
    EXPECT_EQ(sw->version, 0);
    EXPECT_EQ(sw->depth, -3) << "the map's depth over the create handler's 2";
    EXPECT_EQ(sw->drawy, -1);
    EXPECT_EQ(sw->w, 6) << "what the map does not name keeps the create handler's value";
    EXPECT_EQ(sw->frame, 4);
}

TEST(LevelLoader, a_room_map_in_the_levels_folder_is_built_before_room_start_and_wins_over_the_games_own) {
    auto own = freshDir("own"), mine = freshDir("mine");
    std::filesystem::copy_file(kFixture, mine / "Hole1_0.tmj");
    // Broken on purpose: findMapFile only chooses a path and does not look inside the file.
    std::ofstream(own / "Hole1_0.tmj") << "{ broken";
    // The levels folder comes first, an empty folder name falls back to the game's own, and a room
    // in neither gives an empty path.
    EXPECT_EQ(levels::findMapFile(mine.string(), "Hole1_0", own.string()), (mine / "Hole1_0.tmj").string());
    EXPECT_EQ(levels::findMapFile("", "Hole1_0", own.string()), (own / "Hole1_0.tmj").string());
    EXPECT_EQ(levels::findMapFile(mine.string(), "Hole1_1", own.string()), "");

    GameOptions o;
    o.pixels = false;
    o.dataDir = freshDir("data2").string();
    o.levelsDir = mine.string();
    Game g(o);
    g.setRooms(courseRooms());
    // Has to be set before start, which builds the first room.
    g.buildRoom = levels::buildRoomFromMap;
    g.start(roomByName("Hole1_0"));
    ASSERT_EQ(g.count<TestPortal>(), 2);
    // Each portal looks up its partner in roomStart. Both succeed only if every piece was in place
    // before the first roomStart ran. The count asserted above keeps this loop from passing with
    // no portals.
    g.each<TestPortal>([](TestPortal* p) { EXPECT_TRUE(p->partnerAtRoomStart); });
}

TEST(LevelLoader, a_bad_map_stops_the_room_change_with_the_file_object_and_problem) {
    auto dir = freshDir("bad");
    json m = json::parse(readFile(kFixture));
    m["layers"][2]["layers"][0]["objects"][3]["properties"][0]["value"] = 99;  // the cloner's cex
    std::ofstream(dir / "Hole1_0.tmj") << m.dump();
    json empty = m;
    empty["layers"] = json::array();
    std::ofstream(dir / "Hole1.tmj") << empty.dump();
    GameOptions o;
    o.pixels = false;
    o.dataDir = freshDir("data3").string();
    o.levelsDir = dir.string();
    Game g(o);
    g.setRooms(courseRooms());
    g.buildRoom = levels::buildRoomFromMap;
    g.start(roomByName("Hole1"));
    EXPECT_TRUE(g.instancesInOrder().empty());
    g.gotoRoom(roomByName("Hole1_0"));
    try {
        g.runFrame({});
        FAIL() << "the bad map was built";
    } catch (const levels::MapError& e) {
        EXPECT_EQ(std::string(e.what()),
                  (dir / "Hole1_0.tmj").string() +
                      ": object 7: property \"cex\" links to object 99, which is not in the map");
    }
}

TEST(LevelLoader, a_map_path_that_is_not_a_regular_file_is_reported_not_passed_over) {
    auto dir = freshDir("odd"), own = freshDir("odd-own");
    // A good map in the fallback folder: the lookup must still return the odd entry in the first
    // folder, so that the problem is reported and not hidden.
    std::filesystem::copy_file(kFixture, own / "Hole1.tmj");
    std::filesystem::create_directories(dir / "Hole1.tmj");
    // Opening a pipe that nobody writes to would block, so the kind of file has to be found out
    // before it is opened.
    ASSERT_EQ(::mkfifo((dir / "Hole1_0.tmj").c_str(), 0644), 0);
    // The link is followed to a device that never ends, so reading until the end of the file would
    // not return.
    std::filesystem::create_symlink("/dev/zero", dir / "Hole1_1.tmj");
    // One byte over the limit of 8388608.
    std::ofstream(dir / "Hole1_2.tmj") << std::string(levels::kMaxMapFileBytes + 1, ' ');
    const std::pair<const char*, const char*> cases[] = {
        {"Hole1", "a folder, not a file"},
        {"Hole1_0", "not a regular file"},
        {"Hole1_1", "not a regular file"},
        {"Hole1_2", "larger than 8388608 bytes"},
    };
    for (const auto& [room, why] : cases) {
        std::string path = levels::findMapFile(dir.string(), room, own.string());
        EXPECT_EQ(path, (dir / (std::string(room) + ".tmj")).string());
        try {
            levels::readMapFile(path);
            ADD_FAILURE() << room << " was read";
        } catch (const levels::MapError& e) {
            EXPECT_EQ(std::string(e.what()), path + ": map: cannot read the file: " + why);
        }
    }
}

// ---------------------------------------------------------------- problems

struct BadMap {
    const char* name;
    // Edits a freshly parsed copy of the fixture. The problems listed are everything that the edit
    // may cause, in the order reported.
    std::function<void(json&)> change;
    std::vector<std::string> problems;  // a trailing '*' matches any rest
};

// Searches group layers at any depth and returns the first object with this id. The id must exist,
// since the result is dereferenced unchecked. The reference points into `m` and may go stale once
// objects are added to or removed from its layer.
json& obj(json& m, int id) {
    std::function<json*(json&)> find = [&](json& layers) -> json* {
        for (json& l : layers) {
            if (l.contains("layers"))
                if (json* o = find(l["layers"])) return o;
            if (l.contains("objects"))
                for (json& o : l["objects"])
                    if (o["id"] == id) return &o;
        }
        return nullptr;
    };
    return *find(m["layers"]);
}

// Finds the property or appends a blank one. An object with no "properties" key works too: the
// lookup creates a null, the loop over it does nothing, and push_back turns it into an array.
// Appending can invalidate references to the object's other properties.
json& prop(json& m, int id, const std::string& name) {
    for (json& p : obj(m, id)["properties"])
        if (p["name"] == name) return p;
    json& props = obj(m, id)["properties"];
    props.push_back({{"name", name}, {"type", "string"}, {"value", ""}});
    return props.back();
}

// Type and value are set independently, so a case can make them disagree, as with type "int" and
// the value "zero".
void setProp(json& m, int id, const std::string& name, const std::string& type, json value) {
    json& p = prop(m, id, name);
    p["type"] = type;
    p["value"] = std::move(value);
}

// Merges the two ways a map is refused. parseMap throws on a file it cannot take, which gives a
// single entry, while checkMap returns every problem it finds. "m.tmj" is only the name used in
// messages, and no such file is opened.
std::vector<std::string> problemsOf(const std::string& text) {
    std::vector<std::string> out;
    try {
        LevelMap map = levels::parseMap(text, "m.tmj");
        levels::CheckContext ctx;
        // Replaces the game's sprite table, so any name other than spr_known is an unknown sprite.
        ctx.spriteExists = [](const std::string& s) { return s == "spr_known"; };
        for (const levels::MapProblem& p : levels::checkMap(map, ctx)) out.push_back(p.text());
    } catch (const levels::MapError& e) {
        out.push_back(e.what());
    }
    return out;
}

void expectProblems(const std::vector<std::string>& got, const std::vector<std::string>& want,
                    const char* name) {
    ASSERT_EQ(got.size(), want.size()) << name << ": " << (got.empty() ? "no problems" : got[0]);
    for (std::size_t k = 0; k < want.size(); ++k) {
        const std::string& w = want[k];
        if (!w.empty() && w.back() == '*')
            EXPECT_EQ(got[k].substr(0, w.size() - 1), w.substr(0, w.size() - 1)) << name;
        else
            EXPECT_EQ(got[k], w) << name;
    }
}

TEST(LevelLoader, every_problem_names_the_file_the_object_and_what_is_wrong) {
    const std::vector<BadMap> cases = {
        {"unknown kind",
         [](json& m) { obj(m, 5)["type"] = "test_portl"; },
         {"m.tmj: object 5: unknown kind \"test_portl\""}},
        {"unknown property",
         [](json& m) { setProp(m, 13, "upo", "int", 100); },
         {"m.tmj: object 13: kind \"test_switch\" has no property \"upo\""}},
        {"wrong type: text for a number",
         [](json& m) { setProp(m, 13, "version", "string", "0"); },
         {"m.tmj: object 13: property \"version\" is a Tiled string, but the field takes a number"}},
        {"wrong type: float for a whole number",
         [](json& m) { setProp(m, 12, "lane", "float", 1.5); },
         {"m.tmj: object 12: property \"lane\" is a Tiled float, but the field takes a whole number"}},
        {"wrong type: number for a link",
         [](json& m) { setProp(m, 7, "cex", "int", 8); },
         {"m.tmj: object 7: property \"cex\" is a Tiled int, but the field takes a link"}},
        {"value unlike its Tiled type",
         [](json& m) { setProp(m, 13, "version", "int", "zero"); },
         {"m.tmj: object 13: property \"version\": the value is not a Tiled int"}},
        {"dangling link",
         [](json& m) { setProp(m, 7, "cex", "object", 99); },
         {"m.tmj: object 7: property \"cex\" links to object 99, which is not in the map"}},
        {"link to the wrong kind",
         [](json& m) { setProp(m, 10, "plate", "object", 1); },
         {"m.tmj: object 10: \"plate\" must link to a test_plate, not to a walls (object 1)"}},
        {"required link missing",
         [](json& m) { setProp(m, 7, "cex", "object", 0); },
         {"m.tmj: object 7: no \"cex\" link: every test_cloner needs one"}},
        {"one-sided portal link",
         [](json& m) {
             obj(m, 8)["type"] = "test_portal";
             setProp(m, 7, "cex", "object", 0);
             obj(m, 7)["type"] = "test_clonee";
             obj(m, 7)["properties"] = json::array();
             setProp(m, 8, "partner", "object", 5);
         },
         {"m.tmj: object 8: its partner 5 does not link back (object 5's partner is object 6)"}},
        {"portal linked to itself",
         [](json& m) { setProp(m, 6, "partner", "object", 6); },
         {"m.tmj: object 5: its partner 6 does not link back (object 6's partner is object 6)",
          "m.tmj: object 6: \"partner\" links to itself"}},
        {"pair attribute differs",
         [](json& m) { setProp(m, 6, "face", "string", "upright"); },
         {"m.tmj: object 5: \"face\" differs from its partner 6's (\"level\" here, \"upright\" there)"}},
        {"pair attribute left to its default on one side",
         [](json& m) { obj(m, 6)["properties"].erase(2); },
         {"m.tmj: object 5: \"reverse\" differs from its partner 6's (true here, false there)"}},
        {"point outside the room",
         [](json& m) { obj(m, 13)["x"] = 210; },
         {"m.tmj: object 13: lies outside the room (200 x 200 units): at (210, 170)"}},
        {"rotated shape outside the room",
         [](json& m) { obj(m, 1)["rotation"] = -90; },
         {"m.tmj: object 1: lies outside the room (200 x 200 units): it spans (0, -200) to (8, 0)"}},
        {"route outside the room",
         [](json& m) { obj(m, 11)["y"] = 100; },
         {"m.tmj: object 11: lies outside the room (200 x 200 units): it spans (30, -10) to (170, 100)"}},
        {"set-up position outside the room",
         [](json& m) { setProp(m, 12, "x", "float", 250); },
         {"m.tmj: object 12: property \"x\" moves it outside the room (200 x 200 units)"}},
        {"route property naming a piece",
         [](json& m) { setProp(m, 12, "route", "object", 9); },
         {"m.tmj: object 12: property \"route\" names object 9, which is a piece, not a route",
          "m.tmj: object 11: a route that no piece's property names"}},
        {"polyline as a piece",
         [](json& m) { obj(m, 11)["type"] = "test_marker"; },
         {"m.tmj: object 11: a polyline is a route, not a piece: give it the class route and name it from "
          "the piece's "
          "route property",
          "m.tmj: object 12: property \"route\" names object 11, which is a piece, not a route"}},
        {"object with no class",
         [](json& m) { obj(m, 8)["type"] = ""; },
         {"m.tmj: object 7: property \"cex\" links to object 8, which is an object with no class, not a "
          "piece",
          "m.tmj: object 8: no class: set it to the kind of the piece"}},
        {"abstract family placed",
         [](json& m) { obj(m, 9)["type"] = "test_family"; },
         {"m.tmj: object 9: \"test_family\" is a family of kinds, not a kind a map can place",
          "m.tmj: object 10: \"plate\" must link to a test_plate, not to a test_family (object 9)"}},
        {"kind that lives across rooms",
         [](json& m) { obj(m, 9)["type"] = "test_keeper"; },
         {"m.tmj: object 9: \"test_keeper\" lives across rooms and is made by the game, not placed by maps",
          "m.tmj: object 10: \"plate\" must link to a test_plate, not to a test_keeper (object 9)"}},
        {"shape too thin to cover anything",
         [](json& m) { obj(m, 2)["height"] = 0.2; },
         {"m.tmj: object 2: the shape is too small to cover any unit of the room"}},
        {"unknown sprite",
         [](json& m) { setProp(m, 9, "sprite", "string", "spr_nosuch"); },
         {"m.tmj: object 9: property \"sprite\" names no sprite: \"spr_nosuch\""}},
        {"table property",
         [](json& m) { setProp(m, 9, "timers", "int", 3); },
         {"m.tmj: object 9: property \"timers\" names a table, which maps do not set"}},
        {"duplicate object id",
         [](json& m) { obj(m, 13)["id"] = 12; },
         {"m.tmj: object 12: two objects have this id"}},
        {"stale nextobjectid",
         [](json& m) { m["nextobjectid"] = 13; },
         {"m.tmj: map: nextobjectid 13 is not above every object id (Tiled would reuse 13)"}},
        {"missing Tiled key",
         [](json& m) { m.erase("tilewidth"); },
         {"m.tmj: map: \"tilewidth\" is missing"}},
        {"tile layer",
         [](json& m) { m["layers"][0]["type"] = "tilelayer"; },
         {"m.tmj: map: layer \"walls\" is a tilelayer: rooms use object layers only"}},
        {"tile object",
         [](json& m) { obj(m, 9)["gid"] = 1; },
         {"m.tmj: object 9: tile objects are not used: place the piece as a point or a shape"}},
        {"class and type disagree",
         [](json& m) { obj(m, 9)["class"] = "walls"; },
         {"m.tmj: object 9: class \"walls\" and type \"test_plate\" disagree"}},
        {"too many objects",
         [](json& m) {
             json& objects = m["layers"][0]["objects"];
             for (int k = 0; k < levels::kMaxObjects; ++k)
                 objects.push_back(
                     {{"id", 1000 + k}, {"type", "walls"}, {"x", 0}, {"y", 0}, {"width", 8}, {"height", 8}});
             m["nextobjectid"] = 1000 + levels::kMaxObjects;
         },
         {"m.tmj: map: more than 2000 objects"}},
    };
    for (const BadMap& c : cases) {
        json m = json::parse(readFile(kFixture));
        c.change(m);
        expectProblems(problemsOf(m.dump()), c.problems, c.name);
    }
    expectProblems(problemsOf(readFile(kFixture).substr(0, 300)),
                   {"m.tmj: map: broken JSON: parse error at line*"}, "broken JSON");
    std::string huge = readFile(kFixture);
    huge.replace(huge.find("\"x\":100"), 7, "\"x\":1e999");
    expectProblems(problemsOf(huge), {"m.tmj: map: broken JSON: number overflow parsing '1e999'"},
                   "number too large");
    expectProblems(problemsOf(readFile(kFixture)), {}, "the fixture itself");
}

TEST(LevelLoader, tiled_1_9_class_key_names_the_kind_as_type_does) {
    json m = json::parse(readFile(kFixture));
    // The old key is removed first, since a class and a type that differ are a problem in
    // themselves.
    obj(m, 9).erase("type");
    obj(m, 9)["class"] = "test_plate";
    EXPECT_TRUE(problemsOf(m.dump()).empty());
    EXPECT_EQ(levels::parseMap(m.dump(), "m.tmj").object(9)->kind, "test_plate");
}

TEST(LevelLoader, shapes_of_a_layer_serve_the_room_pictures) {
    LevelMap m = levels::readMapFile(kFixture);
    auto walls = levels::shapesOnLayer(m, "walls");
    // Shapes are picked by layer name and not by kind: the gate belongs to the walls family but is
    // not among these two.
    ASSERT_EQ(walls.size(), 2u);
    // The centre of the rotated post, which lies outside its unrotated rectangle.
    EXPECT_TRUE(walls[1].placed().containsPoint(95, 110));
    auto water = levels::shapesOnLayer(m, "water");
    ASSERT_EQ(water.size(), 1u);
    EXPECT_TRUE(water[0].placed().containsPoint(140, 130));
    EXPECT_FALSE(water[0].placed().containsPoint(121, 121)) << "outside the ellipse, inside its box";
}

// ---------------------------------------------------------------- Tiled itself

TEST(LevelLoader, maps_are_files_tiled_renders) {
    if (std::system("command -v tmxrasterizer >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tmxrasterizer not installed";
    auto dir = freshDir("tiled");
    for (const std::string& map : {kFixture, std::string(WP_SOURCE_DIR "/levels/Titlescreen.tmj")}) {
        std::string png = (dir / "out.png").string();
        std::filesystem::remove(png);
        std::string cmd =
            "QT_QPA_PLATFORM=offscreen tmxrasterizer '" + map + "' '" + png + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << map;
        EXPECT_GT(std::filesystem::file_size(png), 0u) << map;
    }
    std::ofstream(dir / "bad.tmj") << "{ \"type\": \"map\", ";
    std::string cmd = "QT_QPA_PLATFORM=offscreen tmxrasterizer '" + (dir / "bad.tmj").string() + "' '" +
                      (dir / "bad.png").string() + "' >/dev/null 2>&1";
    EXPECT_NE(std::system(cmd.c_str()), 0) << "the renderer refuses what is not a map";
}

}  // namespace
}  // namespace wp::test
