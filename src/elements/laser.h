#pragma once
#include "core/piece.h"

namespace wp {

struct PathProbes;

// A laser beam that takes the ball. A cycling laser runs through its cycle in phase units (0.5 a
// frame): lit while the phase is at most `swtch`, dark after it, back to 0 once past `upto`; `ms`
// is where it starts in the cycle. Its brightness eases 10% a frame toward lit or dark, and the
// beam kills while the brightness is above 0.4 (drawn from 0.1). The sweeping laser of its hole
// keeps its phase and stays lit; once the ball has moved it sweeps up and down the hole, humming.
// While the out-of-strokes panel is up cycling lasers hold their phase and the sweep stops. Every
// fresh ball or clone, and the hole restart, puts a laser back at its start height, waiting.
//
// Placed as a point at the beam's start, `scale_x` its length: rotation 0 runs right, 90 runs up.
// A 150-unit beam has an emitter box at each end. `upto`, `swtch` and `ms` are its set-up.
struct Laser : Piece {
    WP_KIND(Laser, "laser", Piece)

    double upto = 0, swtch = 0, ms = 0;
    double on = 1;
    double lmp = 0;  // brightness, 0 to 1
    double go = 0;   // the ball has moved (the sweep runs)
    double spd = -0.2;
    double width = 0, width1 = 0;  // flicker widths of the beam and its core

    void create() override;
    void step() override;
    void timer(int n) override;  // 0: flicker; 1: a spark
    void draw() const override;
    void fields(FieldVisitor& v) override;
    RestartOrder restartOrder() const override { return RestartOrder::Lasers; }
    bool movesByItself() const override { return true; }  // its cycle, and the sweep
    void holeRestart() override { rearm(); }
    void rearm() override;  // back at its start height, waiting for the ball to move

    double length() const { return scale_x; }
    bool lethal() const;
    // Frames from one lighting of a cycling laser to the next.
    int cycleFrames() const;
};

// A lethal beam on the mover's path this frame, if any.
Laser* litLaserOnPath(const Instance& mover, const PathProbes& p);

}  // namespace wp
