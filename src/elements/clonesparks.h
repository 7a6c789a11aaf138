#pragma once
#include "platform/instance.h"

namespace wp {

// A spark flying out of a pad's face: it moves `spd` along `dir`, slowing by a fifth a frame,
// and is gone once nearly still. Drawn as a speck of the clones' violet, or as the sprite it is
// given (a cloner's bounce sparks show `spr_spark2`).
struct Clonespark : Instance {
    WP_KIND(Clonespark, "clonespark", Instance)

    double spd = 0, dir = 0;

    void create() override;
    void step() override;
    void draw() const override;
    void fields(FieldVisitor& v) override;
};

// A spark drawn into a cloner: on its first frame it flies its whole outward flight unseen, then
// comes back along it, speeding up, until it reaches a cloner.
struct Clonespark2 : Instance {
    WP_KIND(Clonespark2, "clonespark2", Instance)

    double spd = 0, dir = 0;
    double hang = 1;  // the outward flight is still to be flown

    void create() override;
    void step() override;
    void draw() const override;
    void fields(FieldVisitor& v) override;
};

}  // namespace wp
