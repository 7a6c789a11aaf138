#pragma once
#include "platform/instance.h"

namespace wp {

// A ball going under: it drifts on, slowing, while it sinks (35 frames), stops where it has
// drifted back over land inside the hole, and leaves a ripple as it goes under. It is seen only
// through the water. The player already has a fresh ball.
struct SinkingBall : Instance {
    WP_KIND(SinkingBall, "sinkingball", Instance)

    double hspd = 0, vspd = 0;
    double h_dir = 0, v_dir = 0;
    double rippled = 0;

    void create() override;
    void step() override;
    void draw() const override {}  // drawn through the water
    void fields(FieldVisitor& v) override;
};

}  // namespace wp
