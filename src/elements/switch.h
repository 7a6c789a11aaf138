#pragma once
#include "elements/gate1.h"
#include "elements/walls.h"

namespace wp {

struct Sprite;

// A switch block of the fourth zone: a solid block that stands on the course in one phase of the
// hole and is taken off it (x = 300) in the other. A version-1 block stands in the first phase,
// a version-0 block in the second (its set-up gives it `on` = 1, off the course at the start).
// Each time the ball becomes ready for a shot after having been not ready, every block toggles,
// in step with the zone wall; a block that comes up pops out of the ground and settles.
//
// Placed as a point at its centre. Its size is its sprite: `spr_switch` (20 × 20), `spr_switchS`
// (10 × 10), `spr_switchM` (40 × 20) or `spr_switchL` (60 × 20); turn the long ones by 90 to
// stand them upright. Each is drawn from its companion (`spr_switch2`, `spr_switchS2` …): frame
// 2 the base, frame `version` the top; frames 5 and 3 + `version` are their looks in the dark.
struct Switch : Walls {
    WP_KIND(Switch, "switch", Walls)

    double version = 1;  // 1: stands in the first phase, 0: in the second
    double on = 0;       // 0: on the course, 1: off it
    double hang = 0;     // the ball has been seen not ready since the last toggle
    double w = 6;        // the drawing's height, in halves of its own (it pops up from 8 to 2)
    double drawnW = 6;   // w as this frame draws it: before it settles further
    double drawy = 0;    // drawn this much lower

    void create() override;
    void roomStart() override;  // off the course from the start when its set-up says so
    void step() override;
    void lateStep() override;  // settles while the camera rests
    void draw() const override;
    void fields(FieldVisitor& v) override;
    RestartOrder restartOrder() const override { return RestartOrder::Switches; }
    void holeRestart() override;  // version 0 on the course, version 1 off it (see the note there)
    bool opens() const override { return true; }

    // Its look on the darkness layer: the same two layers in their dark frames, while on the course.
    void drawDarkLook() const;

  private:
    const Sprite& companion() const;
    void drawLayers(int base, int top, double width) const;
    void takePlace() { x = on == 1 ? kOffCourseX : xstart; }
    bool pausedBefore_ = false;
};

// The ball or a clone runs into a block on its path: the block pops (`switchbounce`, unless it is
// still popping up or the hitter sounded one within the last 10 frames; `switchmute` is the
// hitter's silence). The rebound itself is the walls'.
void strikeSwitch(Switch* s, double& switchmute);

}  // namespace wp
