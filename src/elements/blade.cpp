#include "elements/blade.h"

#include <cmath>
#include <numbers>

#include "elements/floor_depth.h"
#include "elements/piece_art.h"
#include "platform/fmath.h"
#include "platform/game.h"
#include "platform/sprite_generators.h"

namespace wp {

WP_REGISTER_KIND(Blade);
WP_REGISTER_KIND(Blade2);

namespace {

constexpr double kTurn = 2.5;
constexpr double kHigh = -1000;                // the windmill's sails turn high above the course
constexpr double kFloorFan = kFloorDepth - 1;  // a fan set in the floor, over the belts

// Four lattice sails on their spars round a hub, in the first zone's colours.
Sprite windmillSails() {
    constexpr int kSize = 55, kO = 27;
    constexpr double kReach = 25.5, kSailFrom = 6, kSailWidth = 7.5;
    Image img = art::blank(kSize, kSize);
    for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i) {
            double px = i + 0.5 - kO, py = j + 0.5 - kO;
            double r = fm::hypot(px, py);
            Rgba c = 0;
            if (r <= 3.5) c = r <= 1.6 ? 0xFF038672u : 0xFF07B741u;
            for (int k = 0; k < 4 && !c; ++k) {
                // Along the arm (t) and across it (s), the sail on its trailing side.
                double a = k * std::numbers::pi / 2;
                double t = px * fm::cos(a) - py * fm::sin(a);
                double s = px * fm::sin(a) + py * fm::cos(a);
                if (t < 0 || t > kReach) continue;
                if (std::fabs(s) <= 0.9)
                    c = 0xFF07B741u;
                else if (s > 0.9 && s <= kSailWidth && t >= kSailFrom) {
                    bool lath = std::fmod(t - kSailFrom, 4.9) < 1 || std::fabs(s - 4.4) < 0.55;
                    c = lath ? 0xFF78FF66u : 0xFFFFFF9Bu;
                }
            }
            img.at(i, j) = c;
        }
    art::outline(img, 0xFF038672u);
    return art::sprite("spr_blade", kO, kO, {std::move(img)});
}

// A fan of four swept blades inside its guard ring, in the second zone's colours; the picture
// repeats every quarter turn.
Sprite floorFan() {
    constexpr int kSize = 31, kO = 15;
    constexpr Rgba white = 0xFFE3FFE9u, lite = 0xFF3DBDFFu, grey = 0xFF410B98u, black = 0xFF190D73u;
    Image img = art::blank(kSize, kSize);
    for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i) {
            double px = i + 0.5 - kO, py = j + 0.5 - kO;
            double r = fm::hypot(px, py);
            double th = fm::atan2(-py, px) * 180 / std::numbers::pi;
            Rgba c = 0;
            if (r > 12.6 && r <= 14.2)
                c = grey;
            else if (r <= 2.9)
                c = r <= 1.2 ? white : grey;
            else if (r <= 11.8) {
                // Each blade spans 38 degrees, swept back by 2 degrees per unit out.
                double rel = std::fmod(th - r * 2 + 720, 90.0);
                if (rel < 38) c = rel < 7 ? white : lite;
            }
            img.at(i, j) = c;
        }
    art::outline(img, black);
    return art::sprite("spr_blade2", kO, kO, {std::move(img)});
}

const bool generators = [] {
    registerSpriteGenerator("spr_blade", windmillSails);
    registerSpriteGenerator("spr_blade2", floorFan);
    return true;
}();

}  // namespace

void Blade::create() {
    sprite = &g->sprite("spr_blade"_sprite);
    frame_speed = 0;
    depth = kHigh;
}

void Blade::step() {
    rotation += kTurn;
    if (rotation >= 360) rotation -= 360;
}

void Blade2::create() {
    sprite = &g->sprite("spr_blade2"_sprite);
    frame_speed = 0;
    depth = kFloorFan;
}

void Blade2::step() {
    rotation += kTurn;
    while (rotation >= 45) rotation -= 90;
}

}  // namespace wp
