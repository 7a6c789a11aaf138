#pragma once
#include "core/play_state.h"

namespace wp {

class Game;

// The pyramid of the dark holes: it stands over the middle of the course when the hole starts,
// lifts off 60 frames later and hangs far above the view while the hole is played in the dark;
// when the ball is sunk it falls back and lands with a shake and a burst of dust, and the hole may
// finish once its landing timer has run. In the last hole its landing sets off an earthquake with
// confetti from its top, where the cup is.
//
// Its position is the top centre of its footprint, 180 wide and 134 tall (y to y + 134). Placed
// anywhere: it stands at (100, 33). The out-of-strokes reset leaves it as it is; a hole reloaded
// by the pause menu's restart makes it start hanging (the controller's `restart`).
struct Pyramid : PyramidState {
    WP_KIND(Pyramid, "pyramid", PyramidState)

    double spd = 0;  // vertical speed, negative upward
    double grounded = 1;
    double liftoff = 0;
    double cleared = 0;
    double earthquake = 0;  // the end-of-course earthquake is wanted
    double eq = 0;          // earthquake clock

    void create() override;
    void step() override;
    void timer(int n) override;
    void draw() const override;
    void fields(FieldVisitor& v) override;

    bool lifted() const override { return grounded == 0; }
    bool isCleared() const override { return cleared == 1; }
    void startEarthquake() override { earthquake = 1; }

    static constexpr int kTimerLiftoff = 0;
    static constexpr int kTimerLanding = 1;
    static constexpr double kRestY = 33;
    static constexpr double kHangingY = -267;  // where a restarted hole's pyramid starts
    static constexpr double kHalfWidth = 90, kDepthOnScreen = 134;

  private:
    void burstDust(double minSpeed, double maxSpeed, bool landing);
    void land();
    void setNight(bool night);
};

// The floor picture of the first dark hole, by day and by night as its pyramid stands or hangs.
struct Pyramidfloor : Instance {
    WP_KIND(Pyramidfloor, "pyramidfloor", Instance)

    double night = 0;

    void create() override;
    void draw() const override;
    void fields(FieldVisitor& v) override;
};

}  // namespace wp
