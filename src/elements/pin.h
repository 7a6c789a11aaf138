#pragma once
#include "elements/walls.h"

namespace wp {

// A bowling pin standing on the course. The ball bounces off it as off a wall; every frame the
// path of the ball or of a clone touches it, it flashes white and `bowling` sounds, and 5 frames
// after the last touch it is knocked off the course (300 units to the right). Its hit area is
// its foot, where it stands on the ground.
struct Pin : Walls {
    WP_KIND(Pin, "pin", Walls)

    double whiten = 0;

    void create() override;
    void timer(int n) override;  // 0: knocked off the course
    void draw() const override;
    void fields(FieldVisitor& v) override;
    RestartOrder restartOrder() const override { return RestartOrder::Pins; }
    void holeRestart() override;  // a fresh pin stands at the start
};

struct PathProbes;
// The pin on a hitter's path is struck.
void hitPins(const PathProbes& p);

// A hitter's path touches the pin: flash, knock-off countdown and `bowling`, again at every touch.
void strikePin(Pin& pin);

}  // namespace wp
