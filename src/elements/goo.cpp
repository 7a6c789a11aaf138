#include "elements/goo.h"

#include <numbers>

#include "core/ball.h"
#include "elements/hole_rules.h"
#include "elements/walls.h"
#include "platform/draw/canvas.h"
#include "platform/fmath.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Goo);

void Goo::ballMotion(const Ball& b, double& dx, double& dy) {
    dx = b.hspd * ballCos_.at(b.h_dir, [](double d) { return fm::cos(d * std::numbers::pi / 180); });
    dy = -b.vspd * ballSin_.at(b.v_dir, [](double d) { return fm::sin(d * std::numbers::pi / 180); });
}

// With no ball the vector is zero, and the drop stays where it was scattered.
void Goo::create() {
    Rng& rng = g->rng;
    x += rng.real(-5, 5);
    y += rng.real(-5, 5);
    decay = rng.real(0.02, 0.15);
    spd = 1;
    spdecay = rng.real(0.6, 0.8);
    double dx = 0, dy = 0;
    if (const Ball* b = g->first<Ball>()) ballMotion(*b, dx, dy);
    vector_x = dx * rng.real(0.8, 1.2);
    vector_y = dy * rng.real(0.8, 1.2);
}

void Goo::lateStep() {
    Game& game = *g;
    spd *= spdecay;
    drawnX = x, drawnY = y, drawnSize = size;
    size -= decay;
    if (size < 0) {
        game.destroy(this);
        return;
    }
    double dx = vector_x, dy = vector_y;
    if (const Ball* b = game.first<Ball>()) ballMotion(*b, dx, dy);
    if (game.firstOnSegment<Walls>(x, y, x + dx, y + dy, this) || game.atPoint(x, y, Walls::kind(), this))
        spd = 0;
    x += vector_x * spd;
    y += vector_y * spd;
}

void Goo::draw() const {
    Rgba colour = light == 1 ? 0xFFB4F600u : 0xFF00DB67u;
    if (holeRules(*g).nightPortals) colour = 0xFF90D105u;
    g->canvas().fillCircle(drawnX, drawnY, drawnSize, colour);
}

void Goo::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("size", size);
    v.field("light", light);
    v.field("decay", decay);
    v.field("spd", spd);
    v.field("spdecay", spdecay);
    v.field("vector_x", vector_x);
    v.field("vector_y", vector_y);
}

}  // namespace wp
