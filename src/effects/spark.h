#pragma once
#include "platform/fmath.h"
#include "platform/instance.h"

namespace wp {

// A laser spark: a tiny green square that flies off, slows and burns down in steps.
struct Spark : Instance {
    WP_KIND(Spark, "spark", Instance)

    double dir = 0;
    double size = 1;  // 1 or 2
    double spd = 0;

    void create() override;
    void timer(int n) override;
    double drawnX = 0, drawnY = 0;  // as this frame draws it: before it moves
    void lateStep() override;       // flies on, slowing
    void draw() const override;
    void fields(FieldVisitor& v) override;

  private:
    fm::Kept cos_, sin_;  // of the direction
};

}  // namespace wp
