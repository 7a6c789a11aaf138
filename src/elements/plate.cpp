#include "elements/plate.h"

#include <algorithm>
#include <cmath>

#include "core/ball.h"
#include "core/clone.h"
#include "elements/floor_depth.h"
#include "elements/piece_art.h"
#include "platform/draw/canvas.h"
#include "platform/fields.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Plate);

namespace {

constexpr double kHeld = 270;
constexpr double kFallPerFrame = 1.5;
constexpr double kPerLamp = 30;
constexpr double kOnTheFloor = kFloorDepth - 2;  // over the ground's shadows, under all that stands
// The lamps in the order they go out last to first: lamp k lights while k lamps' worth is left.
constexpr int kLamps = 8;
constexpr int kLampAt[kLamps][2] = {{7, -7}, {0, -7}, {-7, -7}, {-7, 0}, {-7, 7}, {0, 7}, {7, 7}, {7, 0}};

}  // namespace

void Plate::create() {
    sprite = &g->sprite("spr_plate"_sprite);
    frame_speed = 0;
    // Each zone has two frames, up then down: zone 3 uses 4 and 5.
    frame = 2 * (pieceZone(*g) - 1);
    depth = kOnTheFloor;
}

// While held, 268.5 / 30 is cut to 8. Below 30 no lamp is lit, though the gates hold until the
// timer falls below 0.
int Plate::lampsLit() const { return timer > 0 ? std::min(kLamps, int(timer / kPerLamp)) : 0; }

void Plate::lateStep() {
    bool down = pressed == 1 || cloned == 1 || cloneheld == 1;
    frame = 2 * (pieceZone(*g) - 1) + (down ? 1 : 0);
    if (pressed == 1 || cloned == 1) timer = kHeld;
    timer -= kFallPerFrame;
    if (timer > 0 && std::fmod(timer, kPerLamp) == 0 && cloned == 0)
        g->cues().play("platetick"_cue, false, 10);
}

void Plate::draw() const {
    Game& game = *g;
    int zoneFrame = 2 * (pieceZone(game) - 1);
    if (sprite) game.canvas().drawSprite(*sprite, frame, x, y);
    if (fill == 1) game.canvas().drawSprite(game.sprite("spr_ball"_sprite), zoneFrame / 2, x, y);
    int lit = lampsLit();
    const Sprite* lamp = lit > 0 ? &game.sprite("spr_platering"_sprite) : nullptr;
    double up = pressed == 1 || cloned == 1 ? 0 : 1;
    for (int k = 0; lamp && k < lit; ++k)
        game.canvas().drawSprite(*lamp, 0, x + kLampAt[k][0], y + kLampAt[k][1] - up);
}

void Plate::drawDarkLook() const {
    bool down = pressed == 1 || cloned == 1 || cloneheld == 1;
    g->canvas().drawSprite(g->sprite("spr_platedarkness"_sprite), down ? 1 : 0, x, y);
}

void Plate::holeRestart() {
    pressed = 0;
    timer = -1;
    cloned = 0;
    cloneheld = 0;
    fill = 0;
}

void Plate::fields(FieldVisitor& v) {
    Piece::fields(v);
    v.field("pressed", pressed);
    v.field("timer", timer);
    v.field("cloned", cloned);
    v.field("cloneheld", cloneheld);
    v.field("fill", fill);
}

void pressPlates(Instance& ball, InstanceId& ppp) {
    Game& g = *ball.g;
    if (!g.exists<Plate>()) return;
    if (Plate* on = g.overlapAt<Plate>(&ball, ball.x, ball.y)) {
        ppp = on->id;
        if (on->pressed == 0) {
            on->pressed = 1;
            g.cues().play("platepush"_cue, false, 10);
        }
        return;
    }
    // An empty `ppp` means the release is already done, so its sound plays once per departure.
    if (!ppp) return;
    if (Plate* was = g.get<Plate>(ppp)) was->pressed = 0;
    g.cues().play("platerelease"_cue, false, 10);
    ppp = InstanceId{};
}

void clonePressPlates(Clone& clone) {
    Game& g = *clone.g;
    if (clone.trapped != 0 || !g.exists<Plate>()) return;
    const Ball* ball = g.first<Ball>();
    Plate* on = g.overlapAt<Plate>(&clone, clone.x, clone.y);
    if (ball && ball->mayPutt()) {
        if (!on) return;
        clone.ppp = on->id;
        if (on->cloned == 0) {
            on->cloned = 1;
            clone.trapped = 1;
            g.cues().play("cloneplatepush"_cue, false, 10);
        }
        return;
    }
    if (on) {
        clone.ppp = on->id;
        if (on->cloned == 0 && on->cloneheld == 0) {
            on->cloneheld = 1;
            g.cues().play("platepush"_cue, false, 10);
        }
        return;
    }
    if (!clone.ppp) return;
    if (Plate* was = g.get<Plate>(clone.ppp)) was->cloneheld = 0;
    g.cues().play("platerelease"_cue, false, 10);
    clone.ppp = InstanceId{};
}

bool glideIntoPlate(Clone& clone) {
    Game& g = *clone.g;
    Plate* p = clone.trapped == 1 ? g.get<Plate>(clone.ppp) : nullptr;
    if (!p) return false;
    // The gap shrinks to nine tenths each frame: from 10 units it takes 22 frames to fall below 1.
    // It closes ever more slowly, hence the one-unit cutoff below.
    clone.x += (p->x - clone.x) * 0.1;
    clone.y += (p->y - clone.y) * 0.1;
    if (std::abs(p->x - clone.x) >= 1 || std::abs(p->y - clone.y) >= 1) return false;
    p->fill = 1;
    g.destroy(&clone);
    return true;
}

}  // namespace wp
