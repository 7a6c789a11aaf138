#include "effects/dust.h"

#include <algorithm>
#include <numbers>

#include "core/controller.h"
#include "platform/draw/canvas.h"
#include "platform/fmath.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Dust);

void Dust::create() {
    x += g->rng.real(-5, 5);
    y += g->rng.real(-5, 5);
    decay = g->rng.real(0.1, 0.3);
}

void Dust::lateStep() {
    drawnX = x, drawnY = y, drawnSize = size;
    spd = std::max(0.0, spd * 0.9);
    double r = dir * std::numbers::pi / 180;
    x += fm::cos(r) * spd;
    y -= fm::sin(r) * spd;
    size -= decay;
    if (size < 0) g->destroy(this);
}

void Dust::draw() const {
    const Controller* c = controllerOf(*g);
    g->canvas().fillCircle(drawnX, drawnY, drawnSize, c ? c->white : kWhite);
}

void Dust::drawDarkLook(Rgba colour) const { g->canvas().fillCircle(x, y, size, colour); }

void Dust::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("size", size);
    v.field("spd", spd);
    v.field("dir", dir);
    v.field("decay", decay);
}

Dust* makeDust(Game& g, double x, double y, double size, double spd, double dir) {
    Dust* d = g.create<Dust>(x, y);
    d->size = size;
    d->spd = spd;
    d->dir = dir;
    return d;
}

}  // namespace wp
