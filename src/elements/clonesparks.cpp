#include "elements/clonesparks.h"

#include <numbers>

#include "elements/cloner.h"
#include "platform/draw/canvas.h"
#include "platform/fields.h"
#include "platform/fmath.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Clonespark);
WP_REGISTER_KIND(Clonespark2);

namespace {

constexpr double kSlow = 0.8, kStill = 0.05;
constexpr int kFlightSteps = 120;
constexpr Rgba kSparkColour = 0xFFE7A6FFu;  // a pale violet, bright against the clones' own
constexpr double kDeg = std::numbers::pi / 180;
// A spark that has missed every cloner on its way back is dropped once this far off the course.
constexpr double kLostBeyond = 400;

void along(Instance& s, double spd, double dir) {
    s.x += spd * fm::cos(dir * kDeg);
    s.y -= spd * fm::sin(dir * kDeg);
}

void drawSpeck(const Instance& s) {
    if (s.sprite)
        s.g->canvas().drawSprite(*s.sprite, 0, s.x, s.y);
    else
        s.g->canvas().fillRect(s.x, s.y, s.x, s.y, kSparkColour);
}

}  // namespace

void Clonespark::create() { frame_speed = 0; }

void Clonespark::step() {
    along(*this, spd, dir);
    // From a speed of 2 the spark lasts 17 steps and covers a little under 10 units.
    spd *= kSlow;
    if (spd < kStill) g->destroy(this);
}

void Clonespark::draw() const { drawSpeck(*this); }

void Clonespark::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("spd", spd);
    v.field("dir", dir);
}

void Clonespark2::create() { frame_speed = 0; }

void Clonespark2::step() {
    if (hang == 1) {
        hang = 0;
        for (int i = 0; i < kFlightSteps && spd >= kStill; ++i) {
            along(*this, spd, dir);
            spd *= kSlow;
        }
    }
    along(*this, -spd, dir);
    spd /= kSlow;
    // Looks ahead by exactly the next move, as spd has already grown. The spark goes before it
    // would enter the cloner, and testing the whole segment keeps a fast one from jumping over it.
    double bx = x - spd * fm::cos(dir * kDeg), by = y + spd * fm::sin(dir * kDeg);
    if (g->firstOnSegment<Cloner>(x, y, bx, by, this) || x < -kLostBeyond || x > kLostBeyond ||
        y < -kLostBeyond || y > kLostBeyond)
        g->destroy(this);
}

void Clonespark2::draw() const { drawSpeck(*this); }

void Clonespark2::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("spd", spd);
    v.field("dir", dir);
    v.field("hang", hang);
}

}  // namespace wp
