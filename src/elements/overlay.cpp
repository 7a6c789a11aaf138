#include "elements/overlay.h"

#include "core/course.h"
#include "elements/hole_rules.h"
#include "elements/watersurf.h"
#include "elements/zone1_art.h"
#include "elements/zone2_art.h"
#include "platform/draw/canvas.h"
#include "platform/game.h"
#include "platform/levels/room_builder.h"
#include "platform/sprite_generators.h"

namespace wp {

WP_REGISTER_KIND(Overlay);

namespace {

// Above the floor pieces, under everything that stands on the course.
constexpr double kOverlayDepth = 40;

// The water the rain's picture follows, in a flooding hole.
const Watersurf* floodWater(const Game& game) {
    return holeRules(game).floodOverlay ? game.first<Watersurf>() : nullptr;
}

Image overlayFor(const levels::LevelMap& map, OverlayArt art) {
    if (art == OverlayArt::Meadow) return zone1art::overlay(map);
    if (art == OverlayArt::Lab) return zone2art::overlay(map);
    return Image(200, 200, 0);
}

}  // namespace

// One frame per hole in course order, from the game's own maps, up to the last hole whose map
// has an overlay.
WP_SPRITE_GENERATOR(spr_overlay) {
    Sprite s;
    std::size_t shown = 1;
    for (int r = kRoomFirstHole; isHoleRoom(r); ++r) {
        std::optional<levels::LevelMap> map;
        try {
            map = levels::roomMap("", roomName(r));
        } catch (const levels::MapError&) {
            // A broken map stops its room when it is built; its overlay stays clear.
        }
        OverlayArt art = map ? holeRulesOf(*map).overlay : OverlayArt::None;
        s.frames.push_back(map ? overlayFor(*map, art) : Image(200, 200, 0));
        if (art != OverlayArt::None) shown = s.frames.size();
    }
    s.frames.erase(s.frames.begin() + std::ptrdiff_t(shown), s.frames.end());
    return s;
}

// The rain over a flooding hole, one frame per two of its water's: a darkening wash with a
// sheen of rain slanting down from the upper left, both growing as the water rises.
WP_SPRITE_GENERATOR(spr_floodoverlay) {
    constexpr int kFrames = 18, kW = 200, kH = 200;
    constexpr int kDarkR = 0x2A, kDarkG = 0x1C, kDarkB = 0xE3;
    constexpr int kSheenR = 0x1B, kSheenG = 0xE2, kSheenB = 0xFF;
    Sprite s;
    for (int k = 0; k < kFrames; ++k) {
        double wet = double(k) / (kFrames - 1);
        Image img(kW, kH, rgba(kDarkR, kDarkG, kDarkB, int(wet * 56)));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Streaks two down for one across, broken into dashes.
                int lane = (2 * x - y + 4 * kH) % 37;
                if (lane == 0 && (y / 6 + x / 3) % 4 != 0)
                    img.at(x, y) = rgba(kSheenR, kSheenG, kSheenB, int(wet * 90));
            }
        s.frames.push_back(std::move(img));
    }
    return s;
}

void Overlay::create() {
    depth = kOverlayDepth;
    visible = true;
    still = true;
}

void Overlay::roomStart() {
    own_.reset();
    ownRoom_ = -1;
}

// Only this hole's picture is made, at its first drawing (the controller may make the overlay
// after the room has started): the whole sprite holds every hole's, megabytes a window would keep
// for as long as it runs.
void Overlay::makePicture() const {
    Game& game = *g;
    ownRoom_ = game.room();
    own_.reset();
    OverlayArt art = holeRules(game).overlay;
    if (art == OverlayArt::None || !game.options().pixels) return;
    std::optional<levels::LevelMap> map;
    try {
        map = levels::roomMap(game.options().levelsDir, game.roomName());
    } catch (const levels::MapError&) {
        // A broken map stops its room when it is built; its overlay stays clear.
    }
    if (map) own_ = std::make_shared<Image>(overlayFor(*map, art));
}

void Overlay::draw() const {
    Game& game = *g;
    Canvas& c = game.canvas();
    if (ownRoom_ != game.room()) makePicture();
    if (own_) c.drawImage(*own_, 0, 0);
    if (const Watersurf* w = floodWater(game))
        c.drawSprite(game.sprite("spr_floodoverlay"_sprite), w->level() / 2, 0, 0);
}

void Overlay::stillLook(LookKey& key) const {
    const Game& game = *g;
    key.add(std::int64_t(game.room()));
    key.add(std::int64_t(ownRoom_));
    key.add(own_.get());
    if (const Watersurf* w = floodWater(game)) key.add(std::int64_t(w->level() / 2));
}

}  // namespace wp
