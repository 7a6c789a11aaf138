#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/game.h"

namespace wp::test {

// A game with no controller and empty rooms, its data in a fresh temporary folder.
inline std::unique_ptr<Game> makeBareGame(int room = kRoomFirstHole, std::uint64_t seed = 1) {
    static int counter = 0;
    GameOptions o;
    auto dir = std::filesystem::temp_directory_path() /
               ("wickputt-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    o.dataDir = dir.string();
    o.seed = seed;
    o.pixels = false;
    auto g = std::make_unique<Game>(o);
    g->start(room);
    return g;
}

}  // namespace wp::test
