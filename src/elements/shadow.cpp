#include "elements/shadow.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/controller.h"
#include "core/course.h"
#include "elements/floor_depth.h"
#include "elements/gate1.h"
#include "elements/gate2.h"
#include "elements/hole.h"
#include "elements/patterngate.h"
#include "elements/piece_art.h"
#include "elements/wall0.h"
#include "elements/walls.h"
#include "platform/draw/canvas.h"
#include "platform/draw/sprite.h"
#include "platform/fmath.h"
#include "platform/game.h"
#include "platform/sprite_generators.h"

namespace wp {

WP_REGISTER_KIND(Shadow);

namespace {

constexpr double kBandHeight = 5;  // a standing gate's shadow
constexpr double kBandBelow = 4;   // its top, above the gate's position
constexpr Rgba kPlateGateShadow = 0xFFFF984Du;

// ---------------------------------------------------------------- the flag's shadow

// The flag of every zone: a pole 24 units high at the cup, its cloth 13 wide and 10 high at the
// top, waving in five phases.
constexpr double kPole = 24.5, kCloth = 13, kClothHigh = 10;
constexpr int kW = 40, kH = 26, kOx = 3, kOy = 3;

Image flagShadow(int place, int phase, Rgba colour) {
    // The sun moves round from hole to hole: the shadow, thrown down and to the right, swings
    // from flat to steep and is longest at the zone's ends.
    constexpr double kDeg = std::numbers::pi / 180;
    double t = place / double(kHolesPerZone - 1);
    double dir = (25 + 40 * t) * kDeg;
    double len = 0.72 - 0.12 * fm::sin(t * std::numbers::pi);
    double sx = len * fm::cos(dir), sy = len * fm::sin(dir);
    Image img = art::blank(kW, kH);
    auto cast = [&](double u, double h) {
        art::put(img, int(std::floor(u + h * sx)) + kOx, int(std::floor(h * sy)) + kOy, colour);
    };
    for (double h = 0; h <= kPole; h += 0.25)
        for (double u = -1; u <= 1; u += 0.5) cast(u, h);
    double wave = phase * 2 * std::numbers::pi / kFlagShadowPhases;
    for (double u = 1; u <= kCloth; u += 0.25) {
        // The cloth ripples more toward its free end.
        double lift = fm::sin(u * 0.55 - wave) * (0.4 + u / kCloth * 1.4);
        double top = kPole - lift, bottom = kPole - kClothHigh - lift + u * 0.15;
        for (double h = bottom; h <= top; h += 0.25) cast(u, h);
    }
    return img;
}

// The flags' shadows of each zone, one sprite per zone.
const SpriteName& flagShadowSprite(int zone) {
    switch (zone) {
        case 2:
            return "spr_c2s1"_sprite;
        case 3:
            return "spr_c3s1"_sprite;
        case 4:
            return "spr_c4s1"_sprite;
        default:
            return "spr_c1s1"_sprite;
    }
}

Sprite flagShadows(int zone) {
    std::vector<Image> frames;
    for (int place = 0; place < kHolesPerZone; ++place)
        for (int phase = 0; phase < kFlagShadowPhases; ++phase)
            frames.push_back(flagShadow(place, phase, groundShadow(zone)));
    return art::sprite(flagShadowSprite(zone), kOx, kOy, std::move(frames));
}

const bool generators = [] {
    for (int zone = 1; zone <= 4; ++zone)
        registerSpriteGenerator(flagShadowSprite(zone), [zone] { return flagShadows(zone); });
    return true;
}();

// ---------------------------------------------------------------- gate shadows

// A gate's band of shadow shrinks as its picture sinks (`incr` of its full height).
void gateBand(Canvas& c, const Instance& gate, double incr, int width, double left, Rgba colour) {
    if (!gate.sprite) return;
    int h = int(kBandHeight * (1 - incr / kGateHeight));
    if (h > 0)
        drawPartFlat(c, *gate.sprite, gate.frame, 0, 0, width, h, gate.xstart - left,
                     gate.ystart - kBandBelow, colour);
}

// Whether one of the hole's fixed walls (not a gate, pin or mole) covers the point.
bool fixedWallAt(const Game& g, double x, double y) {
    for (Instance* w : g.listOf(Walls::kind())) {
        if (!w->alive() || (&w->kindInfo() != &Walls::kind() && &w->kindInfo() != &Wall0::kind())) continue;
        PlacedMask m = w->placedMask();
        if (m.mask && m.containsPoint(x, y)) return true;
    }
    return false;
}

Shadow::Laid layFlagShadow(const Game& g, const Sprite& s, int index, double fx, double fy) {
    const Image& f = s.frame(index);
    // The flag's pole is shortened by as much as it would rise above the course (see the cup).
    double cut = std::ceil(std::max(0.0, kPole - fy));
    double k = std::clamp((kPole - cut) / kPole, 0.0, 1.0);
    Shadow::Laid out;
    out.left = std::floor(fx - s.xorig * k);
    out.top = std::floor(fy - s.yorig * k);
    int w = int(std::ceil(f.w * k)) + 1, h = int(std::ceil(f.h * k)) + 1;
    out.img = Image(w, h, 0);
    if (k <= 0) return out;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            double rx = out.left + i + 0.5, ry = out.top + j + 0.5;
            int u = int(std::floor((rx - fx) / k + s.xorig)), v = int(std::floor((ry - fy) / k + s.yorig));
            if (u < 0 || v < 0 || u >= f.w || v >= f.h) continue;
            Rgba p = f.at(u, v);
            if ((p >> 24) == 0 || fixedWallAt(g, rx, ry)) continue;
            out.img.at(i, j) = p;
        }
    return out;
}

// The frame of the zone's flag shadows the cup's flag shows now.
int flagShadowFrame(const Game& game, const Hole& flag) {
    int room = game.room();
    int place = isHoleRoom(room) ? holeIndex(room) % kHolesPerZone : 0;
    double phase = std::floor(flag.fii);
    return int(std::min(phase, double(kFlagShadowPhases - 1))) + place * kFlagShadowPhases;
}

// Calls fn(gate, incr, width, left, colour) for each gate's band.
template <class F>
void eachGateBand(const Game& game, F&& fn) {
    const Controller* ctl = controllerOf(game);
    const Rgba white = ctl ? ctl->white : kWhite;
    const int zone = zoneOf(game.room());
    const Rgba keyShadow = zone == 2 ? 0xFF0B73F4u : zone == 3 ? 0xFF00E82Cu : white;
    game.each<Gate1>([&](Gate1* gate) { fn(*gate, gate->incr, kGateWidth, 0, keyShadow); });
    game.each<Gate2>(
        [&](Gate2* gate) { fn(*gate, gate->incr, kPlateGateWidth, kPlateGateLeft, kPlateGateShadow); });
    game.each<Patterngate>(
        [&](Patterngate* gate) { fn(*gate, gate->incr, kPlateGateWidth, kPlateGateLeft, kPlateGateShadow); });
}

}  // namespace

void Shadow::create() {
    // On the ground: over the floor pieces, under whatever stands on them.
    depth = kFloorDepth - 1;
    still = true;
}

void Shadow::draw() const {
    Game& game = *g;
    Canvas& c = game.canvas();
    int zone = zoneOf(game.room());
    if (const Hole* flag = game.first<Hole>(); flag && zone >= 1 && zone <= 4) {
        const Sprite& s = game.sprite(flagShadowSprite(zone));
        if (c.target().w > 0) {
            int index = flagShadowFrame(game, *flag);
            if (flag->x != laidX || flag->y != laidY) {
                laid.clear();
                laidX = flag->x;
                laidY = flag->y;
            }
            auto it = laid.find(index);
            if (it == laid.end())
                it = laid.emplace(index, layFlagShadow(game, s, index, flag->x, flag->y)).first;
            c.drawImage(it->second.img, it->second.left, it->second.top);
        }
    }
    eachGateBand(game, [&](const Instance& gate, double incr, int width, double left, Rgba colour) {
        gateBand(c, gate, incr, width, left, colour);
    });
}

void Shadow::stillLook(LookKey& key) const {
    const Game& game = *g;
    key.add(std::int64_t(game.room()));
    if (const Hole* flag = game.first<Hole>()) {
        key.add(flag->x);
        key.add(flag->y);
        key.add(std::int64_t(flagShadowFrame(game, *flag)));
    }
    eachGateBand(game, [&](const Instance& gate, double incr, int width, double left, Rgba colour) {
        key.add(gate.sprite);
        key.add(gate.frame);
        key.add(gate.xstart);
        key.add(gate.ystart);
        key.add(incr);
        key.add(std::int64_t(width));
        key.add(left);
        key.add(std::int64_t(colour));
    });
}

}  // namespace wp
