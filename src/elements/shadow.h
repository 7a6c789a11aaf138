#pragma once
#include <map>

#include "platform/draw/image.h"
#include "platform/instance.h"

namespace wp {

// The shadow layer, made once by the cup: the flag's shadow at the cup, waving with the flag, and
// a shadow band under each gate (key gates, plate gates, pattern gates) that shrinks away as the
// gate sinks. Drawn on the ground, under everything that stands on the course. It is still: its
// picture changes only with the flag's phase and the gates, which its look names.
struct Shadow : Instance {
    WP_KIND(Shadow, "shadow", Instance)

    void create() override;
    void draw() const override;
    void stillLook(LookKey& key) const override;

    // The flag's shadow as it lies on this hole's ground: cut away where the hole's fixed walls
    // stand, and shortened with the flag near the course's top edge. Made once per frame of the
    // shadow sprite and kept while the cup stays where it is.
    struct Laid {
        Image img;
        double left = 0, top = 0;
    };
    mutable std::map<int, Laid> laid;  // pictures kept by frame, while the flag stays where it is
    mutable double laidX = 0, laidY = 0;
};

// The flag shadow images `spr_c1s1` … `spr_c4s1`: five frames of the waving flag for each hole of
// the zone (frame = flag phase + 5 × the hole's place in its zone), the sun a little further round
// from one hole to the next.
constexpr int kFlagShadowPhases = 5;

}  // namespace wp
