#pragma once
#include <memory>

#include "core/piece.h"
#include "elements/area_art.h"

namespace wp {

struct PathProbes;

// A bed of spikes. A ball or clone whose path runs onto them this frame is lost, unless a wall
// stands between: the path is scanned in 21 steps from its leading corner and the first wall or
// spikes met decides. Placed as a point it is one 10 × 10 tile; placed as a rectangle or polygon
// the tile covers the area. Its look follows the zone (`spr_spikes` frame 0 in the second zone, 1
// in the third, 2 in the fourth; in the first as placed). Spikes keep no state.
struct Spikes : Piece {
    WP_KIND(Spikes, "spikes", Piece)

    void create() override;
    void draw() const override;
    // On a dark layer: the bed's shape in one flat colour.
    void drawDarkLook(Rgba colour) const;

  private:
    mutable AreaArt art_;  // the tiled picture, made again only when the piece changes
    // A bed's shape in white, from its box's top left corner (`darkX`, `darkY`), made once: spikes
    // do not move.
    mutable std::shared_ptr<const Image> dark_;  // its dark look, made on first use
    mutable double darkX_ = 0, darkY_ = 0;
};

// The mover's path this frame reaches spikes before any wall: it is lost.
bool spikesOnPath(const Instance& mover, const PathProbes& p);

}  // namespace wp
