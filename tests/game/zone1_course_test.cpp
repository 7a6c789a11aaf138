// Sunny Meadow played through with the solver's pinned inputs: every hole from its room's start
// with the solver's seed, one data folder for all of them, so the save carries from hole to hole.
// scripts/solve_zone.sh --write pins the inputs again after a change to the holes or the ball.
// A few holes also pin the whole game's state after their replay.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
#include "zone_course.h"

namespace wp {
namespace {

using test::pinnedSolutions;
using test::Solution;

TEST(Zone1Course, solver_inputs_play_the_zone_through_and_the_save_carries_over) {
    std::map<std::string, Solution> solutions = pinnedSolutions(1);
    std::string dataDir = test::freshDataDir();
    int first = firstIndexOfZone(1);
    test::ZoneRun run = test::playZone(1, dataDir);
    int total = run.total;
    std::string lastRoomAfter = run.lastRoomAfter;
    // The save holds what was played, read back by a new start.
    std::unique_ptr<Game> again = test::titleWithSave(dataDir);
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
        {"Hole2", 247, 5812265630943259039ull},    // a key opens the gate
        {"Hole5", 107, 17198371705647582774ull},   // moles come and go
        {"Hole9", 215, 10174962101708223578ull},   // a blade turns, pins fall
        {"Hole10", 233, 12221198216279102672ull},  // the big cart on its route
    };
    std::map<std::string, Solution> solutions = pinnedSolutions(1);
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
        EXPECT_EQ(stateHash(*game), p.hash)
            << "{\"" << p.room << "\", " << drop << ", " << stateHash(*game) << "ull},";
    }
}

}  // namespace
}  // namespace wp
