#pragma once
#include "platform/instance.h"

namespace wp {

// A drop thrown up where something meets the water's edge: it flies out, slows, and fades away
// within about twenty frames (rain makes them all the time, so each ends by itself).
struct Splash : Instance {
    WP_KIND(Splash, "splash", Instance)

    double spd = 0;
    double dir = 0;
    double life = 1;  // 1 when thrown, gone at 0

    void create() override;
    double drawnX = 0, drawnY = 0, drawnLife = 1;  // as this frame draws it: before it moves
    void lateStep() override;                      // flies on, slowing and fading; gone when faded
    void draw() const override;
    void fields(FieldVisitor& v) override;
};

}  // namespace wp
