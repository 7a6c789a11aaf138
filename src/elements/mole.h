#pragma once
#include "effects/squash.h"
#include "elements/walls.h"

namespace wp {

// A mole of the mole field. Its handler deals it up or down; while up it stands on the course as
// a wall, drawn as a stack of body slices under its face, sized by a damped spring so that it
// springs out of the ground. Down, it waits off the course (x = 300) and a going-down animation
// takes its place. The ball whacks a mole that is up: it flashes white and is gone for the rest
// of the attempt.
struct Mole : Walls, Squash {
    WP_KIND(Mole, "mole", Walls)
    bool movesByItself() const override { return true; }

    double up = 0, upbefore = 0;
    double hit = 0;           // whacked
    double whiten = 0;        // the 5-frame flash of the whack
    double yf = 10;           // body height at full size
    double drawnHeight = -1;  // the height this frame draws, before the spring moves on; -1: not up

    void create() override;
    void timer(int n) override;  // 0: the whacked mole leaves the course
    void lateStep() override;    // up or down as dealt, the spring, the going-down animation
    void draw() const override;
    void fields(FieldVisitor& v) override;
    // Held down and still at its start, as while the out-of-strokes panel is up.
    void holdDown();
};

// A mole going down into its hole: the large mole image played once.
struct Deadmole : Instance {
    WP_KIND(Deadmole, "deadmole", Instance)

    double f = 0;

    void create() override;
    void lateStep() override;  // the animation plays on, then it is gone
    void draw() const override;
    void fields(FieldVisitor& v) override;
};

// The ball whacks a mole that is up: flash, `molewhack`, and it counts as hit.
void whackMole(Mole& mole);
struct PathProbes;
// The mole on a hitter's path, if up, is whacked.
void whackMoles(const PathProbes& p);

}  // namespace wp
