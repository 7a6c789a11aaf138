#include "elements/waterripple.h"

#include "core/ball.h"
#include "effects/splash.h"
#include "elements/out_of_strokes.h"
#include "elements/watersurf.h"
#include "platform/draw/canvas.h"
#include "platform/fields.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Waterripple);

namespace {

constexpr double kSpread = 0.3;
constexpr double kGone = 9;
constexpr double kInnerLow = 9, kInnerHigh = 191;  // inside this square the water draws it
constexpr double kFront = -800, kUnderPanel = -19;
constexpr Rgba kRipple = rgba(0x22, 0x94, 0xFF);

bool inner(double x, double y) {
    return x >= kInnerLow && x <= kInnerHigh && y >= kInnerLow && y <= kInnerHigh;
}

}  // namespace

void Waterripple::create() {
    Game& game = *g;
    sprite = &game.sprite("spr_waterripple"_sprite);
    frame_speed = kSpread;
    depth = kFront;
    const Watersurf* w = game.first<Watersurf>();
    // A hole with no Watersurf counts as dry ground, so a drop inside it splashes too.
    if (inner(x, y) && !(w && w->covers(x, y)))
        for (int i = 0; i < 6; ++i) {
            Splash* s = game.create<Splash>(x, y);
            s->spd = game.rng.real(1, 4);
            s->dir = game.rng.real(0, 360);
        }
}

void Waterripple::step() {
    Game& game = *g;
    // Set every step, so rings already spreading drop behind the panel too.
    depth = outOfStrokesPanelUp(game) ? kUnderPanel : kFront;
    const Ball* b = game.first<Ball>();
    if (frame >= kGone || (b && b->trophychange == 1)) game.destroy(this);
}

void Waterripple::draw() const {
    Canvas& c = g->canvas();
    if (!inner(x, y) && sprite) c.drawSprite(*sprite, frame, x, y, 1, 1, 0, kRipple);
    if (rain == 1 && frame < 3) {
        // The drop's fall, from high up to the left.
        c.drawLine(x, y, x - 200, y - 400, 1, kRipple);
        c.drawLine(x + 1, y, x - 199, y - 400, 1, kRipple);
    }
}

void Waterripple::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("rain", rain);
}

}  // namespace wp
