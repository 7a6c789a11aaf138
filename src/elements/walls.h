#pragma once
#include "platform/instance.h"

namespace wp {

// What the ball rebounds from. Placed by itself it is a plain solid wall whose shape comes from
// the map (a rectangle or polygon) and whose look is drawn by the zone's wall art; pieces that
// stop the ball as walls do (closed gates, present switches) are kinds of this family.
struct Walls : Instance {
    WP_KIND(Walls, "walls", Instance)
};

}  // namespace wp
