#include "elements/darkness.h"

#include <optional>
#include <string>

#include "core/ball.h"
#include "core/clone.h"
#include "core/controller.h"
#include "core/course.h"
#include "core/play_state.h"
#include "effects/dust.h"
#include "elements/bigcart.h"
#include "elements/cloner.h"
#include "elements/conveyors.h"
#include "elements/cover.h"
#include "elements/gate2.h"
#include "elements/hole.h"
#include "elements/hole_rules.h"
#include "elements/patterngate.h"
#include "elements/patternhandler.h"
#include "elements/patternplate.h"
#include "elements/plate.h"
#include "elements/portal.h"
#include "elements/spikes.h"
#include "elements/switch.h"
#include "platform/draw/canvas.h"
#include "platform/fields.h"
#include "platform/fmath.h"
#include "platform/game.h"
#include "platform/levels/fields_by_name.h"
#include "platform/levels/room_builder.h"
#include "platform/sprite_generators.h"

namespace wp {

WP_REGISTER_KIND(Darkness);

namespace {

constexpr int kSize = 200;
constexpr double kDepth = -50000;  // over the course and all on it; the aim and the rings over it
constexpr double kLanternExtra = 10;
constexpr double kOpeningPerFrame = 3;

constexpr Rgba kNight = 0xFF17050Du;
constexpr Rgba kWallFace = 0xFF2E0A11u, kWallEdge = 0xFF4A1519u;

bool isWallArea(const levels::MapObject& o) {
    return o.isArea() && (o.kind == "walls" || o.layer.rfind("walls", 0) == 0);
}

}  // namespace

Image darknessPicture(const levels::LevelMap& map) {
    Image img(kSize, kSize, kNight);
    std::vector<PlacedMask> walls;
    // Holds the masks until the picture is done, as each s is gone at the end of its pass while
    // the placed masks are still to be tested.
    std::vector<std::shared_ptr<const MaskBits>> keep;
    for (const levels::MapObject& o : map.objects) {
        if (!isWallArea(o)) continue;
        levels::PlacedShape s{&o, o.mask()};
        if (!s.mask) continue;
        keep.push_back(s.mask);
        walls.push_back(s.placed());
    }
    auto wall = [&](int x, int y) {
        // Outside the picture counts as no wall, so a wall running to the edge still gets its rim
        // there.
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) return false;
        for (const PlacedMask& w : walls)
            if (w.containsPoint(x + 0.5, y + 0.5)) return true;
        return false;
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (!wall(x, y)) continue;
            // The wall's top face, a shade above the night, and its rim a little brighter.
            bool rim = !wall(x - 1, y) || !wall(x + 1, y) || !wall(x, y - 1) || !wall(x, y + 1);
            img.at(x, y) = rim ? kWallEdge : kWallFace;
        }
    return img;
}

// From the game's own maps: each frame is the picture of the hole whose darkness names it; a
// frame no map names is all night.
WP_SPRITE_GENERATOR(spr_darkness) {
    Sprite s;
    s.frames.push_back(Image(kSize, kSize, kNight));
    for (int r = 0; r < kRoomCount; ++r) {
        std::optional<levels::LevelMap> map;
        try {
            map = levels::roomMap("", roomName(r));
        } catch (const levels::MapError&) {
            // A broken map stops its room when it is built; its picture stays all night.
        }
        if (!map) continue;
        for (const levels::MapObject& o : map->objects) {
            if (o.kind != Darkness::kind().name) continue;
            std::optional<levels::FieldValue> f = levels::effectiveValue(o, Darkness::kind(), "frame");
            double n = f ? levels::asNumber(*f) : 0;
            if (!(n >= 0 && n < kRoomCount)) continue;
            std::size_t at = std::size_t(n);
            while (s.frames.size() <= at) s.frames.push_back(Image(kSize, kSize, kNight));
            s.frames[at] = darknessPicture(*map);
        }
    }
    return s;
}

double darknessFlicker(const Game& g) {
    const Darkness* d = g.first<Darkness>();
    return d ? d->a : 0;
}

void Darkness::create() {
    sprite = &g->sprite("spr_darkness"_sprite);
    frame_speed = 0;
    depth = kDepth;
    makeSurface();
}

void Darkness::makeSurface() {
    // Without pixels the surface has no size. Drawing then skips the picture, yet still moves the
    // phase and goes through the lights, which also start the ball's light cue.
    int side = g->options().pixels ? kSize : 0;
    surf = g->surfaces.create(side, side);
}

void Darkness::roomStart() {
    // Dropped first, so that a room without its own map file falls back to the sprite's frame and
    // does not keep the last room's picture.
    own_.reset();
    Game& game = *g;
    if (!game.options().pixels || game.options().levelsDir.empty()) return;
    if (levels::findMapFile(game.options().levelsDir, game.roomName(), "").empty()) return;
    if (std::optional<levels::LevelMap> map = levels::roomMap(game.options().levelsDir, game.roomName()))
        own_ = std::make_shared<Image>(darknessPicture(*map));
}

void Darkness::roomEnd() {
    g->surfaces.free(int(surf));
    surf = 0;
}

// Swings between extra + 17 and extra + 23. As `a` grows by 0.1 a draw, one pulse takes about 63
// draws.
double Darkness::lightRadius(double extra) const { return extra + 20 + 3 * fm::sin(a); }

void Darkness::lateStep() {
    Game& game = *g;
    if (!game.surfaces.exists(int(surf))) makeSurface();
    a += 0.1;
    game.each<Patternplate>([](Patternplate* p) { p->holdTimer(); });
    if (const Ball* b = game.first<Ball>()) {
        const HoleRules& rules = holeRules(game);
        bool sunk = b->inCup();
        if (rules.lanternHole) darkspd = sunk ? darkspd + kOpeningPerFrame : 0;
        bool out = rules.finalLanding &&
                   (sunk || (rules.hasPyramidTopLight && rules.pyramidTopLight.contains(b->x, b->y)));
        if (!out && !game.cues().isPlaying("pyramidlight"_cue))
            game.cues().play("pyramidlight"_cue, false, 10);
    }
}

void Darkness::draw() const {
    Game& game = *g;
    Image& layer = game.surfaces.image(int(surf));
    Canvas c(layer);
    // Cleared and the picture drawn at the origin: over a clear surface that is the picture's
    // pixels as they are, so they are copied when it covers the surface exactly.
    const Image* picture = own_ ? own_.get() : sprite ? &sprite->frame(frame) : nullptr;
    if (picture && picture->w == layer.w && picture->h == layer.h) {
        layer.px = picture->px;
    } else if (layer.w > 0) {
        c.clear(0);
        if (picture) c.drawImage(*picture, 0, 0);
    }
    game.drawInto(c, [&] {
        drawDarkLooks();
        cutLights();
    });
    const PyramidState* pyramid = pyramidOf(game);
    if (pyramid && pyramid->lifted()) game.canvas().drawImage(layer, 0, 0);
}

void Darkness::drawDarkLooks() const {
    Game& game = *g;
    const Controller* ctl = controllerOf(game);
    Rgba dwhite = ctl ? ctl->dwhite : nightPalette().white;
    game.each<Gate2>([](Gate2* gate) { gate->drawDarkStrip(); });
    game.each<Patterngate>([](Patterngate* gate) { gate->drawDarkStrip(); });
    if (!holeRules(game).lanternHole) game.each<Hole>([&](Hole* cup) { cup->drawDarkLook(int(frame)); });
    game.each<Slided>([](Slided* belt) { belt->drawDarkLook(); });
    game.each<Patternplate>([](Patternplate* p) { p->drawDarkLook(); });
    game.each<Plate>([](Plate* p) { p->drawDarkLook(); });
    game.each<Gate2>([](Gate2* gate) { gate->drawDarkLook(); });
    game.each<Patterngate>([](Patterngate* gate) { gate->drawDarkLook(); });
    game.each<Cloner>([](Cloner* pad) { pad->drawDarkLook(); });
    game.each<Clonee>([](Clonee* pad) { pad->drawDarkLook(); });
    game.each<Switch>([](Switch* block) { block->drawDarkLook(); });
    game.each<Cover>([&](Cover* cv) { cv->drawDarkLook(dwhite); });
    game.each<Bigcart2>([](Bigcart2* cart) { cart->drawDarkLook(); });
    game.each<Dust>([&](Dust* d) { d->drawDarkLook(dwhite); });
    game.each<Spikes>([&](Spikes* s) { s->drawDarkLook(dwhite); });
}

void Darkness::cutLights() const {
    Game& game = *g;
    Canvas& c = game.canvas();
    const HoleRules& rules = holeRules(game);
    c.setBlend(Blend::Subtract);
    auto light = [&](double px, double py, double radius) { c.fillCircle(px - 1, py, radius, kWhite); };
    double extra = 0;
    if (const Ball* b = game.first<Ball>()) {
        bool sunk = b->inCup();
        if (rules.lanternHole) extra = sunk ? darkspd : kLanternExtra;
        bool out = rules.finalLanding &&
                   (sunk || (rules.hasPyramidTopLight && rules.pyramidTopLight.contains(b->x, b->y)));
        if (!out) light(b->x, b->y, lightRadius(extra));
    }
    game.each<Clone>([&](Clone* k) {
        extra = rules.lanternHole ? kLanternExtra : 0;
        light(k->x, k->y, lightRadius(extra));
    });
    game.each<ClonePad>([&](ClonePad* pad) {
        if (pad->expired == 0) light(pad->x, pad->y, lightRadius(extra));
    });
    game.each<Plate>([&](Plate* p) {
        if (p->cloned == 0) light(p->x, p->y, lightRadius(extra));
    });
    // Pattern plates: lit while their handler is ready; a pressed one, while it is not, by a
    // steadier disc.
    if (game.exists<Patternhandler>()) {
        bool playing = patternPlaying(game);
        game.each<Patternplate>([&](Patternplate* p) {
            if (!playing)
                light(p->x, p->y, lightRadius(extra));
            else if (p->pressed == 1)
                light(p->x, p->y, extra + 20 + 0.2 * fm::sin(a));
        });
    }
    game.each<Portal>([&](Portal* portal) { light(portal->x, portal->y, lightRadius(extra)); });
    c.setBlend(Blend::Normal);
}

void Darkness::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("surf", surf);
    v.field("a", a);
    v.field("darkspd", darkspd);
}

}  // namespace wp
