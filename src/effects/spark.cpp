#include "effects/spark.h"

#include <numbers>

#include "platform/draw/canvas.h"
#include "platform/fmath.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Spark);

void Spark::create() {
    size = g->rng.whole(1, 2);
    spd = g->rng.real(1, 4);
    timers[0] = g->rng.whole(5, 20);
}

// Each step lasts 5 to 20 frames and must re-arm the timer, or the spark would never end. Size 2
// takes two steps, size 1 takes one.
void Spark::timer(int n) {
    if (n != 0) return;
    size -= 1;
    if (size <= 0) {
        g->destroy(this);
        return;
    }
    timers[0] = g->rng.whole(5, 20);
}

void Spark::draw() const {
    Canvas& c = g->canvas();
    double x = drawnX, y = drawnY;
    if (size == 1)
        c.fillRect(x, y, x + 1, y + 1, 0xFF00DB67u);
    else if (size == 2)
        c.fillRect(x - 1, y - 1, x + 1, y + 1, 0xFFB4F600u);
}

void Spark::lateStep() {
    drawnX = x, drawnY = y;
    x += cos_.at(dir, [](double d) { return fm::cos(d * std::numbers::pi / 180); }) * spd;
    y -= sin_.at(dir, [](double d) { return fm::sin(d * std::numbers::pi / 180); }) * spd;
    spd *= 0.9;
}

void Spark::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("dir", dir);
    v.field("size", size);
    v.field("spd", spd);
}

}  // namespace wp
