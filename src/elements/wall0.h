#pragma once
#include "elements/walls.h"

namespace wp {

// A hole's wall picture set at the room origin: a wall of the `walls` family whose shape is the
// map's (a polygon with its origin at (0, 0) draws the whole layout in room units), drawn with
// the zone's walls.
struct Wall0 : Walls {
    WP_KIND(Wall0, "wall0", Walls)
};

}  // namespace wp
