#pragma once
#include "elements/walls.h"
#include "platform/instance_id.h"

namespace wp {

struct Plate;

// A plate gate: a 70-unit bar that stands open while its pressure plate's countdown runs. It is
// solid or gone at once (taken off the course at x = 300, `unlockgate`); only its picture takes
// 6 frames to sink into the ground or rise again. It closes the moment the countdown runs out,
// whatever stands in the gateway (`lockgate`; `unlockgate` in holes whose gates have plates of
// their own).
//
// Its plate: the hole's first plate, or in the holes that link them the plate its `plate` link
// names. Its image (`spr_plategate`, one frame per zone) is 70 × 11 with its origin 20 units from
// its left end and 15 below its top: place the point 20 units right of the gap's left end, 15
// below the top of the bar.
struct Gate2 : Walls {
    WP_KIND(Gate2, "gate2", Walls)

    double open = 0;
    double incr = 0;       // how far the picture has sunk, 0 to 11
    double drawnIncr = 0;  // incr as this frame draws it: before it moves on
    InstanceId plate;

    void create() override;
    void step() override;
    void lateStep() override;  // sinks while open, rises while shut
    void draw() const override;
    void fields(FieldVisitor& v) override;
    RestartOrder restartOrder() const override { return RestartOrder::PlateGates; }
    bool opens() const override { return true; }
    void holeRestart() override;  // back in its gap, closed, its picture up

    // The plate it follows (none when the hole has none).
    Plate* heldBy() const;
    // On the dark layer: the glowing strip at its foot, shrinking as its picture sinks, and then,
    // over the pieces on the floor, the bar itself.
    void drawDarkStrip() const;
    void drawDarkLook() const;
};

// The plate gate bar: width of its picture and how far its left end lies left of its position.
constexpr int kPlateGateWidth = 70;
constexpr double kPlateGateLeft = 20;

class Canvas;
struct Sprite;
// A 70-unit gate's picture (or its look in the dark) at its start, as far as it has sunk: the top
// part of the bar, its bottom edge fixed.
void drawGateBar(Canvas& c, const Sprite& s, double frame, const Instance& gate, double incr);
// How far a gate's picture has sunk a frame later: 2 more while it is open, 2 less while closed.
double gateSink(double incr, bool open);

}  // namespace wp
