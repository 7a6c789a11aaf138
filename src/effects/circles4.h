#pragma once
#include "effects/squash.h"
#include "platform/instance.h"

namespace wp {

// The touch ring: a turning ring of dots that pops open around the finger when the player starts
// to aim, follows the pointer, and shrinks away on release. Drawn on the GUI layer.
struct Circles4 : Instance, Squash {
    WP_KIND(Circles4, "circles4", Instance)

    Circles4() { scalek2 = 0.1; }

    double radius = 0;
    double torque = 0;  // turn of the ring, degrees

    double drawnXscale = 1;   // xscale as this frame draws it: before it wobbles on
    void guiStep() override;  // opens, follows and shrinks with the pointer; turns; wobbles
    void drawGui() const override;
    void fields(FieldVisitor& v) override;
};

}  // namespace wp
