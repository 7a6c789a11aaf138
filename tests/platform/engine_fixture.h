#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/game.h"

namespace wp::test {

// A plain room sequence for a game the engine tests build: "Room0", "Room1", ...
inline std::vector<std::string> plainRooms(int count = 4) {
    std::vector<std::string> names;
    for (int k = 0; k < count; ++k) names.push_back("Room" + std::to_string(k));
    return names;
}

// A game with no controller and four empty rooms, started in `room`, its data in a fresh
// temporary folder; it draws no pixels unless asked to.
inline std::unique_ptr<Game> makeBareGame(int room = 2, std::uint64_t seed = 1, bool pixels = false) {
    static int counter = 0;
    GameOptions o;
    auto dir = std::filesystem::temp_directory_path() /
               ("wickputt-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    o.dataDir = dir.string();
    o.seed = seed;
    o.pixels = pixels;
    auto g = std::make_unique<Game>(o);
    g->setRooms(plainRooms());
    g->start(room);
    return g;
}

}  // namespace wp::test
