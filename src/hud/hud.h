#pragma once
#include <string>
#include <vector>

#include "core/controller.h"
#include "platform/draw/image.h"
#include "platform/draw/sprite_name.h"

namespace wp {

class Canvas;
class Controller;
class Game;
struct Sprite;

// What the screen carries over a hole: the zone's scorecard and the result word (the controller's
// GUI pass), the aim guide (the pause object's world pass), the trophy backdrop and the
// out-of-strokes panel (the controller's world pass). The hole line is the ball's own GUI pass,
// drawn in ball/ below this folder.

// The controller's passes: each step runs where its drawing goes, just before it.
void stepHudWorld(Controller& c);
void drawHudWorld(const Controller& c);
void stepHudGui(Controller& c);
void drawHudGui(const Controller& c);

// A scorecard slot: the stroke entry, "_" while it is 0.
std::string scorecardText(double strokes);
// The scorecard slides in and takes the first zone's colours on the trophy screen.
void stepScorecard(Controller& c);
void drawScorecard(const Controller& c);
// The word's shine moves on while it is shown.
void stepResultWord(Controller& c);
void drawResultWord(const Controller& c);

// Where the result word goes on the GUI: 15 % down the view; in a pyramid hole 10 % down, or in
// the middle on a grey band (from bandTop to bandBottom) when the word is taller than 50 units.
struct WordPlace {
    double y = 0;
    bool band = false;
    double bandTop = 0, bandBottom = 0;
};
WordPlace resultWordPlace(bool pyramid, double wordHeight, const GuiMeasures& m);
// The word sprite a result code names (null for 0: no word).
const SpriteName* resultWordSprite(int code);

// The aim guide: dots from the ball (and from every clone) toward the aim point, and the cursor.
// Its step grows the dots and moves the cursor on, keeping what the drawing shows: each dot as it
// stood before it grew.
struct AimGuideLook {
    bool shown = false;
    double x = 0, y = 0;    // the ball
    double ux = 0, uy = 0;  // toward the aim point
    double base = 0;        // the dots' first frame for the zone (and the night)
    std::vector<double> dots;
    const Sprite* cursor = nullptr;
};
void stepAimGuide(Game& g, AimGuideLook& look);
void drawAimGuide(const Game& g, const AimGuideLook& look);

// While a zone trophy is shown, the panel right of the course is filled in the trophy's green.
constexpr Rgba kTrophyBackdrop = 0xFF07B741u;
bool trophyBackdropShown(const Controller& c);
void drawTrophyBackdrop(const Controller& c);

// The out-of-strokes panel right of the course: its title, the retry button and its icon; it
// keeps the moles down while it is up. Without a ball the out-of-strokes state ends at once.
void stepRetryPanel(Controller& c);
void drawRetryPanel(const Controller& c);
// A cut-corner rectangle: the box (ends included) less its four corner units.
void fillCutCorner(Canvas& canvas, double x1, double top, double x2, double bottom, Rgba colour);
// The pressable retry button over (x1, y1)–(x2, y2) in room units: a press strictly inside arms it,
// a release anywhere fires it (the hole reset); the face sinks by 2 a frame while armed and rises
// back by 0.2.
void stepRetryButton(Controller& c, double x1, double y1, double x2, double y2);
void drawRetryButton(const Controller& c, double x1, double y1, double x2, double y2);
// The retry button's side while a lifted pyramid has the hole in its night.
constexpr Rgba kLiftedButtonSide = 0xFFA80D21u;
// Every mole held down in its start state, and its handler's cycle started again in 2 frames.
void holdMoles(Game& g);

}  // namespace wp
