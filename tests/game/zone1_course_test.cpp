// Sunny Meadow played through with the solver's pinned inputs: every hole from its room's start
// with the solver's seed, one data folder for all of them, so the save carries from hole to hole.
// scripts/solve_zone.sh --write pins the inputs again after a change to the holes or the ball.
// A few holes also pin the whole game's state after their replay.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/build_game.h"
#include "core/ball.h"
#include "core/controller.h"
#include "core/course.h"
#include "core/globals.h"
#include "core/rooms.h"
#include "game_fixture.h"
#include "platform/game.h"
#include "platform/headless/input_script.h"
#include "platform/headless/options.h"
#include "platform/headless/runner.h"
#include "platform/levels/room_builder.h"
#include "platform/state_hash.h"

namespace wp {
namespace {

struct Solution {
    int par = 0;
    std::uint64_t seed = 1;
    int strokes = 0;
    std::string input;
    long lastFrame = 0;
};

std::map<std::string, Solution> pinnedSolutions() {
    std::map<std::string, Solution> out;
    std::ifstream in(WP_SOURCE_DIR "/tests/game/zone1_solutions.jsonl");
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        nlohmann::json j = nlohmann::json::parse(line);
        Solution s;
        s.par = j["par"].get<int>();
        s.seed = j["seed"].get<std::uint64_t>();
        s.strokes = j["strokes"].get<int>();
        for (const auto& l : j["input"]) {
            std::string text = l.get<std::string>();
            s.input += text + "\n";
            s.lastFrame = std::max(s.lastFrame, std::stol(text));
        }
        out[j["room"].get<std::string>()] = s;
    }
    return out;
}

FrameInput tapAt(double x, double y, bool down) {
    FrameInput in;
    in.mx = x;
    in.my = y;
    in.pressed = down;
    in.held = down;
    in.released = !down;
    return in;
}

TEST(Zone1Course, solver_inputs_play_the_zone_through_and_the_save_carries_over) {
    std::map<std::string, Solution> solutions = pinnedSolutions();
    std::string dataDir = test::freshDataDir();
    int first = firstIndexOfZone(1);
    int total = 0;
    std::string lastRoomAfter;
    for (int i = first; i < first + kHolesPerZone; ++i) {
        int room = holeRoom(i);
        const std::string& name = roomName(room);
        ASSERT_FALSE(levels::findMapFile("", name).empty()) << name << " has no map";
        auto it = solutions.find(name);
        ASSERT_NE(it, solutions.end()) << name << " has a map but no pinned solution";
        const Solution& s = it->second;
        SCOPED_TRACE(name);
        EXPECT_LE(s.strokes, s.par);

        Options o;
        o.headless = true;
        o.room = name;
        o.seed = s.seed;
        o.dataDir = dataDir;
        std::unique_ptr<Game> game = startGame(o, buildGame);
        InputScript script;
        script.parse(s.input, name);
        long f = 1;
        for (; f <= s.lastFrame + 900; ++f) {
            game->runFrame(script.at(f));
            Ball* b = game->first<Ball>();
            if (b && b->in == 1) break;
        }
        Ball* b = game->first<Ball>();
        ASSERT_TRUE(b && b->in == 1) << "the ball never dropped";
        Controller* c = controllerOf(*game);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->r[std::size_t(i)], s.strokes);
        EXPECT_EQ(globals(*game).lockedhole, room + 1);
        total += s.strokes;

        // Tap until the hole is left: a trophy asks for a second tap once it has been shown.
        double cx = o.windowW / 2.0, cy = o.windowH / 2.0;
        for (long n = 0; n < 1200 && game->room() == room && !game->ended(); ++n) {
            bool tap = n % 40 == 0;
            game->runFrame(tap ? tapAt(cx, cy, true) : FrameInput{});
            if (tap) game->runFrame(tapAt(cx, cy, false));
        }
        lastRoomAfter = game->roomName();
        EXPECT_EQ(game->room(), name == "Hole10" ? kRoomTitlescreen : room + 1);
    }
    // The save holds what was played, read back by a new start.
    test::GameSetup setup;
    setup.dataDir = dataDir;
    setup.room = kRoomTitlescreen;
    std::unique_ptr<Game> again = test::makeGame(setup);
    Controller* c = controllerOf(*again);
    ASSERT_NE(c, nullptr);
    for (int i = first; i < first + kHolesPerZone; ++i) {
        const std::string& name = roomName(holeRoom(i));
        EXPECT_EQ(c->r[std::size_t(i)], solutions.at(name).strokes) << name;
    }
    EXPECT_EQ(globals(*again).lockedhole, 20);
    EXPECT_EQ(globals(*again).trophy1, total < 26 ? 3 : total < 55 ? 2 : 1) << "zone total " << total;
    EXPECT_EQ(lastRoomAfter, "Titlescreen");
}

// Whole-hole replays end in exactly the pinned state, on every machine and build: each hole from a
// fresh start, the state hashed two seconds after the drop. A change in the rules, the maps or the
// maths changes these; pin the new hashes (and the solutions) only when that change was meant.
TEST(Zone1Course, pinned_replays_end_in_the_pinned_state) {
    struct Pin {
        const char* room;
        long dropFrame;
        std::uint64_t hash;
    };
    const Pin pins[] = {
        {"Hole2", 247, 5812265630943259039ull},   // a key opens the gate
        {"Hole5", 107, 17198371705647582774ull},  // moles come and go
        {"Hole9", 215, 10174962101708223578ull},  // a blade turns, pins fall
        {"Hole10", 233, 12221198216279102672ull}, // the big cart on its route
    };
    std::map<std::string, Solution> solutions = pinnedSolutions();
    for (const Pin& p : pins) {
        SCOPED_TRACE(p.room);
        const Solution& s = solutions.at(p.room);
        Options o;
        o.headless = true;
        o.room = p.room;
        o.seed = s.seed;
        o.dataDir = test::freshDataDir();
        std::unique_ptr<Game> game = startGame(o, buildGame);
        InputScript script;
        script.parse(s.input, p.room);
        long drop = 0;
        for (long f = 1; f <= s.lastFrame + 900 && (drop == 0 || f <= drop + 120); ++f) {
            game->runFrame(script.at(f));
            Ball* b = game->first<Ball>();
            if (drop == 0 && b && b->in == 1) drop = f;
        }
        EXPECT_EQ(drop, p.dropFrame);
        EXPECT_EQ(stateHash(*game), p.hash) << "{\"" << p.room << "\", " << drop << ", " << stateHash(*game) << "ull},";
    }
}

}  // namespace
}  // namespace wp
