#pragma once
#include <array>

#include "core/piece.h"

namespace wp {

class Controller;

// The player's golf ball: one per hole room, replaced by a fresh instance whenever a hazard sends
// it back. The player aims by pressing anywhere and dragging; the release putts it.
class Ball : public Piece {
    WP_KIND(Ball, "ball", Piece)

    // Motion: two non-negative magnitudes, each with its direction in degrees. A frame moves the
    // ball by (hspd·cos h_dir, −vspd·sin v_dir).
    double hspd = 0, vspd = 0;
    double h_dir = 90, v_dir = 90;
    double mdecay = 0.97;
    double vector_x = 0, vector_y = 0;  // this frame's displacement

    // Shot.
    double go = 0;                  // may be putted
    double gonext = 0;              // go as it was last frame
    double pressedit = 0;           // the pointer has gone down since this ball was made
    double endx = 0, endy = 0;      // aim point as shown and putted (smoothed)
    double endxx = 0, endyy = 0;    // aim point as the drag moves it
    double prevx = 0, prevy = 0;    // pointer at the last aim update
    double startx = 0, starty = 0;  // where the aim starts
    double locked = 0;
    double dir = 90;  // direction of the last putt, for its dust

    // Cup, water and finishing.
    double in = 0;             // dropped into the cup
    double sunk = 0;           // sinking in water
    double strokesprite = 38;  // result code of the hole
    double moveon = 0, trophychange = 0, trophyhold = 0;
    double vvisible = 1;
    double rippled = 0;

    // Walls and course elements.
    double pitchmp = 1;         // step of the wall-bounce cue, 1..4
    double lsx = 0, lsy = 0;    // last safe position
    double lsxx = 0, lsyy = 0;  // where this ball was made
    double keysound = 0, switchmute = 0;
    double pln = 0;  // pattern progress
    InstanceId ppp;  // the plate under the ball (none: no plate)
    // Hole64's four pattern plates, in the order the map places them.
    InstanceId pl1, pl2, pl3, pl4;

    // Presentation and aim guide.
    double blink = 0, a = 0, scoresub = 0;
    // Growth of each aim-guide dot. A 100-unit aim shows 12 dots, and the guide clears every
    // entry up to index 20 as the aim shortens.
    std::array<double, 21> array{};
    double csub = 0;  // aim-cursor frame

    void create() override;
    // The movement step, in its fixed order (ball_step.cpp).
    void step() override;
    void timer(int n) override;  // 2: the trophy's hold ends
    void lateStep() override;  // the aim, the blink, the trophy's motion
    void draw() const override;
    void drawGui() const override;  // the hole line (the HUD's)
    void press() override;
    void release() override;
    void fields(FieldVisitor& v) override;
    RestartOrder restartOrder() const override { return RestartOrder::Ball; }
    void holeRestart() override;  // back at its start, pattern progress 0

    // Readiness, from the speeds, the stroke limit and the pattern demonstration; makes the ready
    // rings at the moment the ball becomes ready.
    void updateReadiness();
    // The aim, once per frame in the drawing pass.
    void updateAim();
    // The putt on release, when the shot rules allow it.
    void putt();

  private:
    void markOverLimit();
    // The ball's own image: blinking while fresh, outlined in dark openings (ball_present.cpp).
    void stepImage();
    void drawImage() const;
    Controller* controller() const;
};

// Destroys the ball and, with it, every ball trail.
void destroyBall(Ball& b);

// A frame of aiming from (ox, oy): the aim target moves against the pointer's motion since the
// last frame, as with a sling (with it, when aiming is inverted); the shown aim point follows it a
// quarter of the way; both are pulled back to 100 units (whole units) when farther.
void followDrag(double ox, double oy, bool inverse, double mx, double my, double& prevx, double& prevy,
                double& endxx, double& endyy, double& endx, double& endy);

// Direction from (x1, y1) to (x2, y2) in degrees 0..360, counter-clockwise with y down.
double pointDirection(double x1, double y1, double x2, double y2);

}  // namespace wp
