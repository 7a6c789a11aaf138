#pragma once
#include <string>

#include "core/piece.h"
#include "platform/instance_id.h"

namespace wp {

// One opening of a portal pair. A ball or clone whose path touches it leaves from its `partner`
// at the same place along the face, moving exactly as it came in (the passage is the mover's own
// step's, see portal_check). The portal itself only draws: a rippling strip of short bars.
//
// Placed as a point, the reference the passage measures from: rotation 0 or 180 stands the strip
// upright, 90 lays it level; its shape lies behind the point, on the side a mirror (`scale_x` -1)
// turns round, so a mover leaving the exit is already past it. `length` is the strip's (15 to 24
// units). `face` ("upright" or "level") and `reverse` (a reverse pair's light goo and sound) are
// the same on both portals of a pair.
struct Portal : Piece {
    WP_KIND(Portal, "portal", Piece)

    InstanceId partner;
    std::string face = "upright";
    double reverse = 0;
    double length = 24;
    double incr = 0;       // phase of the ripple, 0.4 a drawn frame
    double drawnIncr = 0;  // incr as this frame draws it: before the ripple moves on

    void roomStart() override;
    void lateStep() override;  // the ripple moves on
    void draw() const override;
    void fields(FieldVisitor& v) override;

    bool level() const { return face == "level"; }
};

// The strip's colour: normal pairs green, reverse pairs lime, every pair of the night holes the
// night green (their goo too).
Rgba portalColour(const Game& g, bool reverse);

}  // namespace wp
