// The putt sweep on two small greens: a belt that runs into a wall holds balls against it, and the
// sweep must list those putts with an input that replays one; the same belt ending in open floor
// lets every putt end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/build_game.h"
#include "core/ball.h"
#include "game_fixture.h"
#include "platform/game.h"
#include "platform/headless/input_script.h"
#include "platform/headless/options.h"
#include "platform/headless/runner.h"
#include "tools/sweep.h"

namespace wp {
namespace {

using nlohmann::json;

json rect(int id, const std::string& kind, double x, double y, double w, double h) {
    return {{"id", id}, {"type", kind}, {"x", x}, {"y", y}, {"width", w}, {"height", h}, {"rotation", 0}};
}

json point(int id, const std::string& kind, double x, double y) {
    return {{"id", id}, {"type", kind}, {"x", x}, {"y", y}, {"point", true}};
}

// A bordered green with the tee at the bottom, the cup at the top and an eastward belt
// `beltWidth` units long from the west wall across y 90..110.
std::string greenWithBelt(double beltWidth) {
    auto dir = std::filesystem::temp_directory_path() /
               ("wickputt-sweep-" + std::to_string(::getpid()) + "-" + std::to_string(int(beltWidth)));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    json objects = {rect(1, "walls", 0, 0, 200, 10),
                    rect(2, "walls", 0, 190, 200, 10),
                    rect(3, "walls", 0, 10, 10, 180),
                    rect(4, "walls", 190, 10, 10, 180),
                    rect(5, "slide", 10, 90, beltWidth, 20),
                    point(6, "ball", 100, 178),
                    point(7, "hole", 120, 35),
                    point(8, "pause", 0, 0)};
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
              {"nextobjectid", 9},
              {"nextlayerid", 2},
              {"tilesets", json::array()},
              {"layers", {{{"id", 1}, {"name", "pieces"}, {"type", "objectgroup"}, {"objects", objects}}}}};
    std::ofstream(dir / "Hole1_2.tmj") << m.dump(1);
    return dir.string();
}

SweepReport sweepTee(const std::string& levelsDir) {
    SweepRequest req;
    req.setup.room = "Hole1_2";
    req.setup.levelsDir = levelsDir;
    req.threads = 4;
    req.placesPerLevel = {};  // the tee fan only
    return sweep(req);
}

TEST(Sweep, a_belt_into_a_wall_holds_balls_and_the_listed_input_replays_one) {
    SweepReport r = sweepTee(greenWithBelt(180));
    EXPECT_EQ(r.par, 2);
    EXPECT_GT(r.teePutts, 100);
    EXPECT_EQ(r.putts, r.teePutts);
    ASSERT_FALSE(r.unended.empty());
    const Unended& u = r.unended.front();
    EXPECT_GT(u.x, 170) << "held against the east wall";
    EXPECT_NEAR(std::max(u.hspd, u.vspd), 3.33, 0.01);

    // The input from a fresh start leaves the ball still moving, where the sweep said.
    Options o;
    o.headless = true;
    o.room = "Hole1_2";
    o.levelsDir = greenWithBelt(180);
    o.dataDir = test::freshDataDir();
    std::unique_ptr<Game> game = startGame(o, buildGame);
    std::string text;
    for (const std::string& l : u.input) text += l + "\n";
    InputScript script;
    script.parse(text, "sweep");
    for (long f = 1; f <= u.frame; ++f) game->runFrame(script.at(f));
    Ball* b = game->first<Ball>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->go, 0);
    EXPECT_NEAR(b->x, u.x, 0.01);
    EXPECT_NEAR(b->y, u.y, 0.01);
}

TEST(Sweep, a_belt_that_ends_in_open_floor_lets_every_putt_end) {
    SweepReport r = sweepTee(greenWithBelt(110));
    EXPECT_TRUE(r.unended.empty());
    EXPECT_GT(r.teePutts, 100);
    EXPECT_LE(r.teeSunk, r.teePutts);
}

}  // namespace
}  // namespace wp
