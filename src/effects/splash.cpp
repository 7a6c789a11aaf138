#include "effects/splash.h"

#include <numbers>

#include "platform/draw/canvas.h"
#include "platform/fmath.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Splash);

namespace {
constexpr double kDrag = 0.82;
constexpr double kFade = 0.05;  // of its life per frame: twenty frames
constexpr Rgba kDrop = rgba(0x22, 0x94, 0xFF), kGlint = rgba(0xF0, 0xFF, 0xE1);
}  // namespace

void Splash::create() { depth = -800; }

void Splash::draw() const {
    Canvas& c = g->canvas();
    double x = drawnX, y = drawnY, life = drawnLife;
    // Bright while it flies, the water's blue as it settles.
    c.fillRect(x, y, x, y, life > 0.5 ? kGlint : kDrop, life > 0.3 ? 1 : life / 0.3);
}

void Splash::lateStep() {
    drawnX = x, drawnY = y, drawnLife = life;
    double r = dir * std::numbers::pi / 180;
    x += fm::cos(r) * spd;
    y -= fm::sin(r) * spd;
    spd *= kDrag;
    life -= kFade;
    if (life <= 0) g->destroy(this);
}

void Splash::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("spd", spd);
    v.field("dir", dir);
    v.field("life", life);
}

}  // namespace wp
