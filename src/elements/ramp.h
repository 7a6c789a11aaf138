#pragma once
#include "elements/area_art.h"
#include "platform/instance.h"

namespace wp {

// A slope: while the ball overlaps it, it pushes the ball toward the ramp's rotation (0, 90,
// 180 or 270 degrees; other angles push nothing). Drawn with chevrons pointing downhill.
struct Ramp : Instance {
    WP_KIND(Ramp, "ramp", Instance)

    void create() override;
    void draw() const override;

  private:
    mutable AreaArt art_;  // the tiled picture, made again only when the piece changes
};

}  // namespace wp
