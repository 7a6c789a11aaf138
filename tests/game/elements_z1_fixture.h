#pragma once
// Scenario helpers for the first zone's mechanisms: a room built from a small fixture map of
// tests/fixtures (walls, the piece, a ball).
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/levels/room_builder.h"
#include "room_fixture.h"

namespace wp::test {

inline std::string z1Map(const std::string& name) { return WP_TEST_DIR "/fixtures/" + name; }

template <class T>
std::vector<T*> all(const Game& g) {
    std::vector<T*> v;
    g.each<T>([&](T* t) { v.push_back(t); });
    return v;
}

// A room built from a fixture map (a file of tests/fixtures, or none) as `room`; `extra` adds pieces
// after it. With `asRoomMap` the map becomes the room's own, read from a levels folder as the game
// reads its maps, so pieces that draw the hole from its map find it (no `extra` then).
struct Z1Room : TestRoom {
    explicit Z1Room(const std::string& map, const char* room = "Hole1", std::function<void(Game&)> extra = {},
                    bool pixels = false, bool asRoomMap = false)
        : TestRoom(setupOf(map, room, std::move(extra), pixels, asRoomMap)) {}

  private:
    static GameSetup setupOf(const std::string& map, const char* room, std::function<void(Game&)> extra,
                             bool pixels, bool asRoomMap) {
        GameSetup s;
        s.pixels = pixels;
        if (asRoomMap) {
            s.maps = true;
            s.levelsDir = freshDataDir("levels");
            std::filesystem::copy_file(z1Map(map),
                                       std::filesystem::path(s.levelsDir) / (std::string(room) + ".tmj"));
        }
        return onlyRoom(std::move(s), room, [map, extra = std::move(extra)](Game& game) {
            if (!map.empty()) {
                levels::LevelMap m = levels::loadMap(z1Map(map), levels::checkContextFor(game));
                addCourseRules(m, game.roomName());
                levels::buildLevel(game, m);
            }
            if (extra) extra(game);
        });
    }
};

}  // namespace wp::test
