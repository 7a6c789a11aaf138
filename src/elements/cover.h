#pragma once
#include "core/piece.h"
#include "platform/draw/image.h"

namespace wp {

// A cover: a sandstone lid laid on the floor that marks a safe slab between spike beds. It only
// looks: the ball rolls over it. On the dark layer it shows in the night's white.
//
// Placed as a point at its centre (`spr_cover`, 20 × 20); `scale_x` and `scale_y` stretch it.
struct Cover : Piece {
    WP_KIND(Cover, "cover", Piece)

    void create() override;
    void drawDarkLook(Rgba colour) const;
};

}  // namespace wp
