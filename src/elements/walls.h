#pragma once
#include <memory>

#include "core/piece.h"
#include "platform/draw/image.h"

namespace wp {

// What the ball rebounds from. Placed by itself it is a plain solid wall whose shape comes from
// the map (a rectangle or polygon) and whose look is drawn by the zone's wall art; pieces that
// stop the ball as walls do (closed gates, present switches) are kinds of this family.
struct Walls : Piece {
    WP_KIND(Walls, "walls", Piece)

    // The zone's wall art draws the room's whole wall layout through one of its walls.
    std::shared_ptr<const Image> picture;

    void roomStart() override;
    void draw() override;
    // It opens while the hole is played (gates): a path to the cup may pass where it stands.
    virtual bool opens() const { return false; }
};

}  // namespace wp
