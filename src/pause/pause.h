#pragma once
#include "core/play_state.h"
#include "hud/hud.h"

namespace wp {

class Controller;

// The pause object of a hole room: the restart and pause icons at the top right, the menu bar that
// slides down with EXIT, INVERSE, MUSIC, SOUND and RESUME, and the Back key (open and close the
// menu, or retry while the hole is out of strokes). It draws the aim guide in its world pass and
// makes the touch ring when it is created. The course keeps running while the menu is open; only
// putting waits.
class Pause : public PauseState {
    WP_KIND(Pause, "pause", PauseState)

    double paused = 0;
    double yadd = -35;             // the bar: the buttons' centres, in units; -35 hidden, 40 open
    double exit1 = 0, resume = 0;  // EXIT or RESUME held
    double subexit = 0, subripple = 0, submusic = 0, subsound = 0, subresume = 0;  // button frames, 0..4
    double subretry = 0, subpause = 0;  // the icons' frames, 0..4: pressed in while the finger is on them
    double aa = 30;                     // the hole line's slide-in offset, GUI pixels
    double aaa = 30;                    // the icons' slide offset, GUI pixels
    double restart = 0;  // the hole is to be played again from scratch (the ball carries it out)

    void create() override;
    void lateStep() override;  // the aim guide's growth
    void draw() const override;
    void guiStep() override;  // the icons, the bar and its buttons
    void drawGui() const override;
    void keyPress(int key) override;
    void fields(FieldVisitor& v) override;
    bool menuOpen() const override { return paused == 1; }
    double restartState() const override { return restart; }
    double holeLineOffset() const override { return aa; }

    // Drawn after the balls on the course, so the aim guide lies over them.
    static constexpr double kDepth = -900000;

  private:
    void stepIcons(double s, const Controller& c);
    void stepButtons(const Controller& c);
    void drawIcons(const Controller& c) const;
    void drawButtons(const Controller& c) const;
    void handleButtons(Controller& c);
    void handleIcons(const Controller& c);

    // What the GUI pass draws, as the step had it before the buttons and icons took the pointer
    // (drawing only: never saved or listed).
    struct Look {
        bool shown = false;
        double s = 1;          // GUI pixels per unit
        int zoneOffset = 0;    // the zone's first icon frame
        bool icons = false;    // the icons show (the menu is shut)
        double retryAaa = 0;   // the slide offset the restart icon is drawn at
        double yadd = 0;       // the bar
        bool buttons = false;  // the bar's buttons show
        bool on[5] = {};
        const char* label[5] = {};
    } look_;
    AimGuideLook aim_;
};

// The pause menu's pointer areas in room units, bounds exclusive; y is measured from the view's top.
struct PauseArea {
    double x1, x2, y1, y2;
};
PauseArea restartIconArea();
PauseArea pauseIconArea();
// A button of the bar, 0 EXIT … 4 RESUME, with the bar at `yadd`.
PauseArea pauseButtonArea(int button, double yadd);

}  // namespace wp
