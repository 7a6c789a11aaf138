#pragma once
#include <limits>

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
    void lateStep() override;  // flies on, slowing
    void draw() const override;
    void fields(FieldVisitor& v) override;

private:
    // The direction's cosine and sine, worked out again only when it turns.
    struct Heading {
        double dir, cos, sin;
    } heading_{std::numeric_limits<double>::quiet_NaN(), 0, 0};
};

}  // namespace wp
