// Feeds arbitrary bytes to the level loader as a map file: parsing, checking and, for maps that
// pass, building the room and leaving it again must never crash, whatever the map says.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/rooms.h"
#include "platform/game.h"
#include "platform/levels/level_map.h"
#include "platform/levels/map_check.h"
#include "platform/levels/room_builder.h"

// The test kinds (a paired link, required and typed links, a route, set-up values), so that maps
// like the loader tests' fixtures (the seed corpus) are built, not only checked.
#include "../game/levels_kinds.cpp"

namespace {

wp::Game& game() {
    static wp::Game* g = [] {
        wp::GameOptions o;
        o.pixels = false;
        o.dataDir.clear();
        auto* made = new wp::Game(o);
        made->setRooms(wp::courseRooms());
        made->start(wp::kRoomFirstHole);
        return made;
    }();
    return *g;
}

// Only the loader is under test here: pieces of the game's own kinds are checked but not built,
// since their handlers expect the rest of the game around them.
bool buildable(const wp::levels::LevelMap& m) {
    for (const wp::levels::MapObject& o : m.objects)
        if (o.isPiece() && o.kind.rfind("test_", 0) != 0 && o.kind != "walls") return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        wp::levels::LevelMap m = wp::levels::parseMap(text, "fuzz.tmj");
        wp::Game& g = game();
        if (!wp::levels::checkMap(m, wp::levels::checkContextFor(g)).empty() || !buildable(m)) return 0;
        wp::levels::buildLevel(g, m);
        for (const std::string& layer : m.layers)
            for (const wp::levels::PlacedShape& s : wp::levels::shapesOnLayer(m, layer))
                (void)s.placed().bbox();
        g.restartRoom();
        g.runFrame({});
    } catch (const wp::levels::MapError&) {
    }
    return 0;
}
