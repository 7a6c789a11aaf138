#pragma once
// A zone played through with the solver's pinned inputs (tests/game/zoneN_solutions.jsonl,
// written by scripts/solve_zone.sh --zone N --write): every hole from its room's start with the
// solver's seed, one data folder for all of them, so the save carries from hole to hole.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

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

namespace wp::test {

struct Solution {
    int par = 0;
    std::uint64_t seed = 1;
    int strokes = 0;
    std::string input;
    long lastFrame = 0;
};

inline std::map<std::string, Solution> pinnedSolutions(int zone) {
    std::map<std::string, Solution> out;
    std::ifstream in(WP_SOURCE_DIR "/tests/game/zone" + std::to_string(zone) + "_solutions.jsonl");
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

inline FrameInput tapAt(double x, double y, bool down) {
    FrameInput in;
    in.mx = x;
    in.my = y;
    in.pressed = down;
    in.held = down;
    in.released = !down;
    return in;
}

// A new start on the title screen with the save in `dataDir`.
inline std::unique_ptr<Game> titleWithSave(const std::string& dataDir) {
    GameSetup setup;
    setup.dataDir = dataDir;
    setup.room = kRoomTitlescreen;
    return makeGame(setup);
}

struct ZoneRun {
    int total = 0;              // the strokes of the zone's holes
    std::string lastRoomAfter;  // where the closing hole led
};

// Plays the zone's eighteen holes in course order with their pinned inputs in `dataDir`: each
// must drop in its pinned strokes, at par or better, save them and raise the unlock pointer; a tap
// then leaves it for the next hole (a trophy asks for a second tap once shown), the closing hole
// for the title screen.
inline ZoneRun playZone(int zone, const std::string& dataDir) {
    ZoneRun run;
    std::map<std::string, Solution> solutions = pinnedSolutions(zone);
    int first = firstIndexOfZone(zone);
    for (int i = first; i < first + kHolesPerZone; ++i) {
        int room = holeRoom(i);
        const std::string& name = roomName(room);
        SCOPED_TRACE(name);
        if (levels::findMapFile("", name).empty()) {
            ADD_FAILURE() << name << " has no map";
            return run;
        }
        auto it = solutions.find(name);
        if (it == solutions.end()) {
            ADD_FAILURE() << name << " has a map but no pinned solution";
            return run;
        }
        const Solution& s = it->second;
        EXPECT_LE(s.strokes, s.par);

        Options o;
        o.headless = true;
        o.room = name;
        o.seed = s.seed;
        o.dataDir = dataDir;
        std::unique_ptr<Game> game = startGame(o, buildGame);
        InputScript script;
        script.parse(s.input, name);
        for (long f = 1; f <= s.lastFrame + 900; ++f) {
            game->runFrame(script.at(f));
            Ball* b = game->first<Ball>();
            if (b && b->in == 1) break;
        }
        Ball* b = game->first<Ball>();
        if (!b || b->in != 1) {
            ADD_FAILURE() << "the ball never dropped";
            return run;
        }
        Controller* c = controllerOf(*game);
        if (!c) {
            ADD_FAILURE() << "no controller";
            return run;
        }
        EXPECT_EQ(c->r[std::size_t(i)], s.strokes);
        EXPECT_EQ(globals(*game).lockedhole, room + 1);
        run.total += s.strokes;

        double cx = o.windowW / 2.0, cy = o.windowH / 2.0;
        for (long n = 0; n < 1200 && game->room() == room && !game->ended(); ++n) {
            bool tap = n % 40 == 0;
            game->runFrame(tap ? tapAt(cx, cy, true) : FrameInput{});
            if (tap) game->runFrame(tapAt(cx, cy, false));
        }
        run.lastRoomAfter = game->roomName();
        EXPECT_EQ(game->room(), isClosingHole(room) ? kRoomTitlescreen : room + 1);
    }
    return run;
}

}  // namespace wp::test
