#pragma once
#include "elements/walls.h"

namespace wp {

// The pattern puzzle's gate: a 70-unit bar that opens for good (`unlockgate`) once the ball has
// rolled the whole sequence over the pattern plates. Like a plate gate it is gone at once and
// only its picture takes 6 frames to sink.
//
// Its image (`spr_patterngate`) is 70 × 11 with its origin 20 units from its left end and 15
// below its top: place the point 20 units right of the gap's left end, 15 below the top of the bar.
struct Patterngate : Walls {
    WP_KIND(Patterngate, "patterngate", Walls)

    double open = 0;
    double incr = 0;       // how far the picture has sunk, 0 to 11
    double drawnIncr = 0;  // incr as this frame draws it: before it moves on

    void create() override;
    void step() override;
    void lateStep() override;  // opens once the pattern is solved; sinks or rises
    void draw() const override;
    void fields(FieldVisitor& v) override;
    RestartOrder restartOrder() const override { return RestartOrder::PatternGates; }
    bool opens() const override { return true; }
    void holeRestart() override;  // closed (its picture rises again)

    // Its looks on the darkness layer: the band of its shadow (drawn first, in the gates' orange)
    // and the bar itself, both as far as the picture has sunk.
    void drawDarkStrip() const;
    void drawDarkLook() const;
};

}  // namespace wp
