#pragma once
#include "platform/instance.h"

namespace wp {

// The touch ring: a turning ring of dots that pops open around the finger when the player starts
// to aim, follows the pointer, and shrinks away on release. Drawn on the GUI layer.
struct Circles4 : Instance {
    WP_KIND(Circles4, "circles4", Instance)

    double radius = 0;
    double xscale = 1, yscale = 1;
    double xscalespd = 0, yscalespd = 0;
    double scalek1 = 0.2, scalek2 = 0.1;  // damping and stiffness of the scale springs
    double torque = 0;                    // turn of the ring, degrees

    void drawGui() override;
    void fields(FieldVisitor& v) override;
};

}  // namespace wp
