#pragma once
#include "elements/walls.h"

namespace wp {

// A key gate: a 30-unit bar in a horizontal wall that stops the ball until every key of the hole
// has been struck. Then it is taken off the course (x = 300) and its picture sinks into the ground
// over 6 frames. In a spring-gate hole it follows no key: the hole's first spring opens it.
//
// Its image (`spr_keygate`, one frame per zone; `spr_keygate2` in Hole51) is 30 × 11 with its
// origin 15 units below its top-left corner, so the bar covers x … x + 30 and y − 15 … y − 4: place
// the point at the gap's left end, 15 units below the top of the bar.
struct Gate1 : Walls {
    WP_KIND(Gate1, "gate1", Walls)

    double car = 0;  // 1 while some key of the hole is still locked
    double open = 0;
    double incr = 0;       // how far the picture has sunk, 0 to 11
    double drawnIncr = 0;  // incr as this frame draws it: before it sinks further

    void create() override;
    void step() override;
    void lateStep() override;  // sinks while open
    void draw() const override;
    void fields(FieldVisitor& v) override;
    RestartOrder restartOrder() const override { return RestartOrder::KeyGates; }
    void holeRestart() override;  // back in its gap, closed, its picture up
    // A spring gate opens when the hole's first spring fires, and stays open until the restart.
    void openBySpring();
    bool opens() const override { return true; }
};

// The key gate bar: width and height of its picture, and how far its top lies above its position.
constexpr int kGateWidth = 30;
constexpr int kGateHeight = 11;
constexpr double kGateTop = 15;
// Where a removed gate, switch, mole or pin waits, outside the playfield.
constexpr double kOffCourseX = 300;

}  // namespace wp
