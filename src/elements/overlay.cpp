#include "elements/overlay.h"

#include "core/course.h"
#include "elements/zone1_art.h"
#include "platform/draw/canvas.h"
#include "platform/game.h"
#include "platform/levels/room_builder.h"
#include "platform/sprite_generators.h"

namespace wp {

WP_REGISTER_KIND(Overlay);

namespace {

// Above the floor pieces, under everything that stands on the course.
constexpr double kOverlayDepth = 40;

bool hasOverlay(int room) { return isHoleRoom(room) && room < roomByName("Hole37"); }

Image overlayFor(const levels::LevelMap& map, int room) {
    if (zoneOf(room) == 1) return zone1art::overlay(map);
    return Image(200, 200, 0);
}

}  // namespace

// One frame per hole of the first two zones, from the game's own maps.
WP_SPRITE_GENERATOR(spr_overlay) {
    Sprite s;
    int first = roomByName("Hole1"), last = roomByName("Hole20");
    for (int r = first; r <= last; ++r) {
        std::optional<levels::LevelMap> map;
        try {
            map = levels::roomMap("", roomName(r));
        } catch (const levels::MapError&) {
            // A broken map stops its room when it is built; its overlay stays clear.
        }
        s.frames.push_back(map ? overlayFor(*map, r) : Image(200, 200, 0));
    }
    return s;
}

void Overlay::create() {
    depth = kOverlayDepth;
    visible = true;
}

void Overlay::roomStart() {
    own_.reset();
    Game& game = *g;
    if (!hasOverlay(game.room()) || !game.options().pixels || game.options().levelsDir.empty()) return;
    if (levels::findMapFile(game.options().levelsDir, game.roomName(), "").empty()) return;
    if (std::optional<levels::LevelMap> map = levels::roomMap(game.options().levelsDir, game.roomName()))
        own_ = std::make_shared<Image>(overlayFor(*map, game.room()));
}

void Overlay::draw() {
    Game& game = *g;
    Canvas& c = game.canvas();
    int room = game.room();
    if (hasOverlay(room)) {
        if (own_)
            c.drawImage(*own_, 0, 0);
        else
            c.drawSprite(game.sprite("spr_overlay"_sprite), holeIndex(room), 0, 0);
    }
    // (the flood overlay of the raining hole, which follows its water surface)
}

}  // namespace wp
