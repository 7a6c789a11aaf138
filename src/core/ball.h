#pragma once
#include <array>

#include "core/roller.h"

namespace wp {

class Controller;

// The player's golf ball: one per hole room, replaced by a fresh instance whenever a hazard sends
// it back. The player aims by pressing anywhere and dragging; the release putts it.
class Ball : public Roller {
    WP_DECLARED_KIND(Ball, "ball", Piece)

    Ball() : Roller({}) {}

    // Shot.
    double go = 0;      // may be putted
    double gonext = 0;  // go as it was last frame
    double dir = 90;    // direction of the last putt, for its dust

    // Cup, water and finishing.
    double in = 0;             // dropped into the cup
    double sunk = 0;           // sinking in water
    double strokesprite = 38;  // result code of the hole
    double moveon = 0, trophychange = 0, trophyhold = 0;
    double vvisible = 1;
    double rippled = 0;

    // Walls and course elements.
    double lsx = 0, lsy = 0;    // last safe position
    double lsxx = 0, lsyy = 0;  // where this ball was made
    double pln = 0;             // pattern progress
    // Hole64's four pattern plates, in the order the map places them.
    InstanceId pl1, pl2, pl3, pl4;

    // Presentation and aim guide.
    double blink = 0, a = 0, scoresub = 0;
    // Growth of each aim-guide dot. A 100-unit aim shows 12 dots, and the guide clears every
    // entry up to index 20 as the aim shortens.
    std::array<double, 21> array{};

    void create() override;
    // The movement step, in its fixed order (ball_step.cpp).
    void step() override;
    void timer(int n) override;  // 2: the trophy's hold ends
    void lateStep() override;    // the aim, the blink, the trophy's motion
    void draw() const override;
    void drawGui() const override;  // the hole line (the HUD's)
    void press() override;
    void release() override;
    RestartOrder restartOrder() const override { return RestartOrder::Ball; }
    void holeRestart() override;  // back at its start, pattern progress 0

    // What other kinds ask and tell the ball about its shot and the cup (the fields stay public
    // for the ball's own step files).
    bool mayPutt() const { return go == 1; }
    void allowPutt() { go = 1; }
    bool inCup() const { return in == 1; }

    // Readiness, from the speeds, the stroke limit and the pattern demonstration; makes the ready
    // rings at the moment the ball becomes ready.
    void updateReadiness();
    // The aim, once per frame in the drawing pass.
    void updateAim();
    // The putt on release, when the shot rules allow it.
    void putt();

  private:
    void ownFields(FieldVisitor& v, Place at) override;
    void markOverLimit();
    // The ball's own image: blinking while fresh, outlined in dark openings (ball_present.cpp).
    void stepImage();
    void drawImage() const;
    Controller* controller() const;
};

// Destroys the ball and, with it, every ball trail.
void destroyBall(Ball& b);

}  // namespace wp
