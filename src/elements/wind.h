#pragma once
#include "platform/instance.h"

namespace wp {

// A wind line across the top of its hole: white dots along a slow wave through its position.
// It only shows the wind; the ball does not feel it.
struct Wind : Instance {
    WP_KIND(Wind, "wind", Instance)

    void draw() const override;
};

}  // namespace wp
