#pragma once
#include "platform/draw/image.h"
#include "platform/instance.h"

namespace wp {

class Game;

// A puff of dust: a disc in the palette's white that drifts, slows and shrinks away. Putts,
// wall impacts, sand and lost balls throw it up.
struct Dust : Instance {
    WP_KIND(Dust, "dust", Instance)

    double size = 0;  // radius
    double spd = 0;
    double dir = 0;
    double decay = 0;  // shrinks by this much per frame

    void create() override;
    double drawnX = 0, drawnY = 0, drawnSize = 0;  // as this frame draws it: before it moves
    void lateStep() override;                      // slows, moves and shrinks; gone when it has no size
    void draw() const override;
    void fields(FieldVisitor& v) override;
    // On a dark layer: the same disc in `colour`.
    void drawDarkLook(Rgba colour) const;
};

// A puff at (x, y), its position jittered by its own creation.
Dust* makeDust(Game& g, double x, double y, double size, double spd, double dir);

}  // namespace wp
