#pragma once
#include "core/piece.h"

namespace wp {

// A golf cart of Hole6's traffic: it crosses its lane at 1 unit a frame and leaves at the far
// side; touching it costs the ball its attempt (the cart strike, with the big carts). Drawn as
// eleven stacked slices of `spr_golfcart`, bobbing and rocking, mirrored when driving left.
struct Golfcart : Piece {
    WP_KIND(Golfcart, "golfcart", Piece)
    bool movesByItself() const override { return true; }

    double backwards = 0;   // spawned at the right side (x = 210): drives left
    double backwards2 = 0;  // set by the start-up spawner: drives left
    double a = 0;           // bobbing phase

    void create() override;
    void step() override;
    double drawnY = 0;         // y as this frame draws it: before it bobs
    bool shown() const;        // on a hole with cart lanes, and not behind the out-of-strokes panel
    void lateStep() override;  // bobs on its lane
    void draw() const override;
    void fields(FieldVisitor& v) override;

    bool drivesLeft() const { return backwards == 1 || backwards2 == 1; }
};

// Hole6's start-up spawner: at its creation it fills the three lanes with three carts each, so the
// hole opens with its traffic already running.
struct Golfcartstart : Piece {
    WP_KIND(Golfcartstart, "golfcartstart", Piece)
    bool movesByItself() const override { return true; }

    void create() override;
};

// A golf cart is made only where no other golf cart's box lies within this gap of its own.
constexpr double kGolfcartGap = 21;
constexpr int kGolfcartSlices = 11;

}  // namespace wp
