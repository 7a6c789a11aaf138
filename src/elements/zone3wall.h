#pragma once
#include <memory>

#include "platform/draw/image.h"
#include "platform/instance.h"

namespace wp {

// Pebble Cove's whole-hole picture, one at the room origin: the turf of the hole and its walls
// as banks of pebbles casting their shadow to the lower right, made from the room's walls when
// the room is built. The walls themselves stop the ball; this only draws them. The water is
// drawn over it.
struct Zone3wall : Instance {
    WP_KIND(Zone3wall, "zone3wall", Instance)

    void create() override;
    void roomStart() override;
    void draw() const override;

  private:
    std::shared_ptr<const Image> picture_;
};

}  // namespace wp
