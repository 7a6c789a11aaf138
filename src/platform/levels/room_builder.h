#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/levels/level_map.h"
#include "platform/levels/map_check.h"
#include "platform/mask.h"

namespace wp {
class Game;
}

namespace wp::levels {

// The game's own maps (levels/ of the game's data folder).
std::string gameLevelsDir();
// Where a room's map is read from: `levelsDir` when it holds "ROOM.tmj", else `ownDir`. Empty
// when neither has one: the room is built empty.
std::string findMapFile(const std::string& levelsDir, const std::string& room,
                        const std::string& ownDir = gameLevelsDir());

// Reads and checks a map. Throws MapError naming the first problem (and how many more there are).
LevelMap loadMap(const std::string& path, const CheckContext& ctx);
// Sprite names checked against the game's sprites.
CheckContext checkContextFor(Game& game);

// Builds a checked map into the game's current room: first the room's rules from the map's own
// properties (Game::rulesOfMap), then its pieces in map order: each piece is made at
// its position with its rotation and shape, its create handler runs, then its properties are set;
// once every piece exists, its links are set. Room start is the engine's.
void buildLevel(Game& game, const LevelMap& map);
// The Game::buildRoom hook: the room's map from the game's levels folder, or nothing.
void buildRoomFromMap(Game& game, int room);

// Whole-hole pictures (wall layouts, water areas, overlays, darkness) are drawn from a room's
// shapes by their generators: every area of one layer, pieces and art alike, as placed.
struct PlacedShape {
    const MapObject* object = nullptr;
    std::shared_ptr<const MaskBits> mask;
    // The mask where the map puts it; its containsPoint tells which room units it covers.
    PlacedMask placed() const;
};
std::vector<PlacedShape> shapesOnLayer(const LevelMap& map, const std::string& layer);
// A room's map for a picture generator (read from `levelsDir` over the game's own and checked),
// or nothing when the room has none. Throws MapError for a bad map.
std::optional<LevelMap> roomMap(const std::string& levelsDir, const std::string& room);

}  // namespace wp::levels
