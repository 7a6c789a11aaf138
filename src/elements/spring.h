#pragma once
#include "core/piece.h"

namespace wp {

struct PathProbes;

// A spring on the shore: a ball that meets it moving up the screen is thrown down, one moving
// down is thrown up, in either case at least 4 units a frame; its sideways motion is kept. It
// works once, then waits for a fresh ball or clone (or the hole restart). It flashes white for
// 5 frames as it fires. In the flood hole it stands a unit lower and is hidden once the water
// covers the low ground.
struct Spring : Piece {
    WP_KIND(Spring, "spring", Piece)

    double sprung = 0;  // fired since the last re-arm
    double whiten = 0;

    void create() override;
    void step() override;
    void timer(int n) override;  // 0: the flash ends
    void draw() const override;
    void fields(FieldVisitor& v) override;
    RestartOrder restartOrder() const override { return RestartOrder::Springs; }
    void holeRestart() override { rearm(); }
    void rearm() override;

    // Throws a mover whose vertical motion is (vspd, v_dir): down when it came up (`wasUp`),
    // else up. Returns false when the spring has already fired.
    bool launch(double& vspd, double& v_dir, bool wasUp);
    // In the flood hole, hidden under the water from the flood's second frame on.
    bool underWater() const;
};

// The spring on the mover's path this frame, probed while its vertical direction is `v_dir`:
// only a mover going up or down the screen (not exactly sideways) meets one.
Spring* springOnPath(const Instance& mover, const PathProbes& p, double v_dir);

}  // namespace wp
