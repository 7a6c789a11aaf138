#pragma once
#include "platform/instance.h"

namespace wp {

// A ring spreading on the water where a ball went under or a raindrop fell. One that lands off
// the water within the hole throws up a splash instead. Inside the hole it is seen through the
// water; beyond it, it draws itself. A raindrop draws its falling streak for its first frames.
// It is gone after 30 frames, and at once when the trophy is shown.
struct Waterripple : Instance {
    WP_KIND(Waterripple, "waterripple", Instance)

    double rain = 0;  // a raindrop

    void create() override;
    void step() override;
    void draw() const override;
    void fields(FieldVisitor& v) override;
};

}  // namespace wp
