#pragma once
#include "platform/fmath.h"
#include "platform/instance.h"

namespace wp {

class Ball;

// A blob of portal goo thrown along the ball's motion as it passes a portal. It slows, stops dead
// against a wall and shrinks away.
struct Goo : Instance {
    WP_KIND(Goo, "goo", Instance)

    double size = 0;
    double light = 0;  // the lighter goo
    double decay = 0, spd = 1, spdecay = 0.7;
    double vector_x = 0, vector_y = 0;

    void create() override;
    double drawnX = 0, drawnY = 0, drawnSize = 0;  // as this frame draws it: before it moves
    void lateStep() override;  // slows, shrinks, stops against a wall, moves; gone when it has no size
    void draw() const override;
    void fields(FieldVisitor& v) override;

  private:
    // The ball's displacement of a frame, from its speeds and angles.
    void ballMotion(const Ball& b, double& dx, double& dy);
    fm::Kept ballCos_, ballSin_;  // of the ball's angles
};

}  // namespace wp
