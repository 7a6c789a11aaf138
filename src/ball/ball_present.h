#pragma once
#include <string>

#include "core/piece.h"
#include "platform/draw/trail.h"

namespace wp {

class Ball;
class Game;

// The hole line: "b" hole number " c" strokes left ("b" and "c" are BFONT's flag and ball icons),
// drawn in the ball's GUI pass.
std::string holeLineText(const Game& g);
void drawHoleLine(const Ball& b);

// The ready rings: a ring that opens out around every ball not sinking, made whenever the ball
// becomes ready, gone after its sixth frame.
struct Actualcircles : Instance {
    WP_KIND(Actualcircles, "actualcircles", Instance)

    void create() override;
    void lateStep() override;  // gone after its last frame
    void draw() const override;
};

// A second ring of the same animation at the ball; no routine makes one, so it appears only
// where a room places it.
struct Underscore : Instance {
    WP_KIND(Underscore, "_", Instance)

    void create() override;
    void lateStep() override;  // gone after its last frame
    void draw() const override;
};

// The light trail behind the ball, drawn only while a lifted pyramid leaves the hole in the dark.
struct Trail : Piece {
    WP_KIND(Trail, "trail", Piece)

    mutable TrailKit kit;  // the ribbon's picture, kept from frame to frame

    void step() override;
    void lateStep() override { step(); }  // at the ball again, where it is drawn
    void draw() const override;
    RestartOrder restartOrder() const override { return RestartOrder::BallTrails; }
    void holeRestart() override;  // removed: the ball makes a new one
};

// A clone ball's trail, in the clones' violet, following the clone it was made for (or the first
// clone). A portal that moves the clone cuts it by resetting the kit.
struct Ctrail : Piece {
    WP_KIND(Ctrail, "ctrail", Piece)

    InstanceId follow;
    mutable TrailKit kit;  // the ribbon's picture, kept from frame to frame

    void step() override;
    void lateStep() override { step(); }  // at the clone again, where it is drawn
    void draw() const override;
    void fields(FieldVisitor& v) override;
    RestartOrder restartOrder() const override { return RestartOrder::CloneTrails; }
    void holeRestart() override;  // removed
};

// The ball's trail ribbon: its length, width, taper, opacity and spacing, as the trail kit takes them.
constexpr double kTrailLength = 10, kTrailWidth = 4, kTrailTaper = -1, kTrailAlpha = 1, kTrailEvery = 1;
constexpr Rgba kCloneTrail = 0xFFC12CFFu;

}  // namespace wp
