#pragma once
#include "platform/instance.h"

namespace wp {

// The shadow layer, made once by the cup: the flag's shadow at the cup, waving with the flag, and
// a shadow band under each gate (key gates, plate gates, pattern gates) that shrinks away as the
// gate sinks. Drawn on the ground, under everything that stands on the course.
struct Shadow : Instance {
    WP_KIND(Shadow, "shadow", Instance)

    void create() override;
    void draw() override;
};

// The flag shadow images `spr_c1s1` … `spr_c4s1`: five frames of the waving flag for each hole of
// the zone (frame = flag phase + 5 × the hole's place in its zone), the sun a little further round
// from one hole to the next.
constexpr int kFlagShadowPhases = 5;

}  // namespace wp
