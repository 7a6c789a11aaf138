#pragma once
#include "platform/fields.h"

namespace wp {

// A squash that springs back: the x and y scales are each pulled toward 1 by a damped spring.
// Shared by the pieces that wobble when they pop or are pressed (touch ring, pointer hand, moles).
struct Squash {
    double xscale = 1, yscale = 1;
    double xscalespd = 0, yscalespd = 0;
    double scalek1 = 0.2, scalek2 = 0.2;  // damping and stiffness

    void wobble() {
        xscalespd += -scalek1 * xscalespd - scalek2 * (xscale - 1);
        xscale += xscalespd;
        yscalespd += -scalek1 * yscalespd - scalek2 * (yscale - 1);
        yscale += yscalespd;
    }
    void squashFields(FieldVisitor& v) {
        v.field("xscale", xscale);
        v.field("yscale", yscale);
        v.field("xscalespd", xscalespd);
        v.field("yscalespd", yscalespd);
        v.field("scalek1", scalek1);
        v.field("scalek2", scalek2);
    }
};

}  // namespace wp
