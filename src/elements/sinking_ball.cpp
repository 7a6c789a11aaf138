#include "elements/sinking_ball.h"

#include <numbers>

#include "elements/waterripple.h"
#include "elements/watersurf.h"
#include "platform/fields.h"
#include "platform/fmath.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(SinkingBall);

namespace {
constexpr double kSinkSpeed = 0.2;
constexpr double kUnder = 7;
constexpr double kDrag = 0.9;
}  // namespace

void SinkingBall::create() {
    sprite = &g->sprite("spr_sunk"_sprite);
    frame = 0;
    frame_speed = kSinkSpeed;
}

void SinkingBall::step() {
    Game& game = *g;
    // At 0.2 frames a step, frame 7 comes after about 35 steps.
    if (frame >= kUnder) {
        game.destroy(this);
        return;
    }
    const Watersurf* w = game.first<Watersurf>();
    bool overWater = w && w->covers(x, y);
    // Outside the 200 × 200 room the ball drifts on even with no water under it.
    if (!overWater && x > 0 && x < 200 && y > 0 && y < 200) hspd = vspd = 0;
    // Drag comes before the move: a speed of 10 covers 9 units, then 8.1.
    hspd *= kDrag;
    vspd *= kDrag;
    constexpr double rad = std::numbers::pi / 180;
    x += hspd * fm::cos(h_dir * rad);
    y -= vspd * fm::sin(v_dir * rad);
    if (frame > 2 && rippled == 0) {
        rippled = 1;
        game.create<Waterripple>(x, y + 1);
    }
}

void SinkingBall::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("hspd", hspd);
    v.field("vspd", vspd);
    v.field("h_dir", h_dir);
    v.field("v_dir", v_dir);
    v.field("rippled", rippled);
}

}  // namespace wp
