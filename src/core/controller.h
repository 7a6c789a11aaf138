#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "core/course.h"
#include "platform/draw/font.h"
#include "platform/draw/image.h"
#include "platform/instance.h"
#include "platform/sound/cue_name.h"

namespace wp {

class Ball;

// The four colours a zone is drawn in.
struct Palette {
    Rgba white, lite, grey, black;
};
// Zones 1..4 (any other number gives zone 1's).
const Palette& zonePalette(int zone);
// The pyramid hole's night colours, also the dark variants' start-up values.
const Palette& nightPalette();

// How the view and the GUI layer fit a window: k window pixels per unit, a view 200 units wide
// and `h` tall (even, at least 350), and the GUI layer's size in pixels.
struct ViewSize {
    double k = 1;
    int h = 350;
    double guiWidth = 0, guiHeight = 0;
};
ViewSize viewSizeFor(int windowW, int windowH);
// 1125 × 2436 is the tall-notch screen; its top inset is 9 units.
bool isTallNotchScreen(int windowW, int windowH);

// Screen measures, taken afresh at every use: the GUI size, the GUI scale s (GUI pixels per
// unit), the view height in units, and the offset that centres a 200-unit layout on the GUI.
struct GuiMeasures {
    double gw = 0, gh = 0, s = 1, v = 350, addx = 0;
};
GuiMeasures guiMeasures(const Game& g);

// The game's one persistent object: progress and settings, fonts, view and camera, music and
// sound gains, palettes, the Hole6 carts and the development keys. Its handlers are control/'s;
// what the folders below read of it (the lookups here) is defined in core/.
class Controller : public Instance {
    WP_DECLARED_KIND(Controller, "controller", Instance)

    Controller() { persistent = true; }

    HoleTable r{};  // strokes per hole: last completed result, or the running count of the hole in play
    HoleTable p{};  // par per hole
    double sound = 1, music = 1;
    double ripple = 0;  // inverse aiming; never saved
    double vx = 0;      // camera: the view's left edge before shake
    double sh = 0;      // screen-shake amplitude
    double a = 0;       // scorecard slide-in offset, GUI pixels
    double retry = 0;
    double overlimit = 0;
    double restart = 0;  // the pyramid hole is being restarted
    double scale = 2;    // window multiple of the window-size keys
    Rgba white = 0, lite = 0, grey = 0, black = 0;
    Rgba dwhite = 0, dlite = 0, dgrey = 0, dblack = 0;
    double wordy = -100, wordsub = 0;  // result word
    double adspush = 0, adsraise = 4;  // the out-of-strokes panel's retry button
    std::shared_ptr<Fonts> fonts;      // FONT, BFONT, GFONT; freed when the game ends
    // What the HUD's world pass draws, as its step found it before the retry button could reset
    // the hole (drawing only: never saved or listed).
    struct HudLook {
        bool backdrop = false;  // the trophy backdrop
        bool panel = false;     // the out-of-strokes panel
        Rgba title = 0;         // the panel title's colour
    } hudLook;

    void create() override;
    void step() override;
    void timer(int n) override;
    // The HUD's passes (hud/): the retry button, the scorecard's slide and the word's shine run in
    // the steps, the panels and the card are drawn.
    void lateStep() override;
    void draw() const override;
    void guiStep() override;
    void drawGui() const override;
    void roomStart() override;
    void roomEnd() override;
    void gameEnd() override;
    void fields(FieldVisitor& v) override;

    // The stroke and par entries of the room being played (0 where the room has no slot).
    double strokes() const;
    double par() const;
    // The stroke entry of the room being played, or null where the room has no slot.
    double* strokeEntry();

    // Shakes the view, from this amplitude down.
    void shake(double amplitude) { sh = amplitude; }
    // The drag moves the aim point with the pointer instead of against it.
    bool inverseAim() const { return ripple == 1; }
    void setInverseAim(bool on) { ripple = on ? 1 : 0; }
    void toggleInverseAim() { setInverseAim(!inverseAim()); }

    void setPalette(const Palette& pal);
    // The pyramid exists and is lifted: the night palette, music and light.
    bool pyramidLifted() const;

    // Timers: 0, 1, 2 spawn the Hole6 carts; 3 ends the out-of-strokes state; 4 centres the window.
    static constexpr int kTimerRetryEnd = 3;
    static constexpr int kTimerCenter = 4;

  private:
    void sizeView();
    void slideCamera();
    void placeView();
    void detectOutOfStrokes();
    void handleKeys();
    void applyPyramidPalette();
    void resizeWindowToScale();
    // Audio (controller_audio.cpp).
    void selectMusic();
    void applyMusicGains();
    void applySoundGains();
    void applySongGains(Cues& m, bool silent, bool duck, bool lifted);
    void applyEffectGains(Cues& m, bool silent, bool lifted, bool ball, bool carts, bool rainHeard);
    bool cartRunning() const;
    bool holeInPlay() const;
    // What a table of gains was last applied from, and the mixer's count of gain changes right
    // after: while neither has moved, applying it again would change nothing, so it is skipped.
    struct GainPass {
        unsigned inputs = ~0u;
        std::uint64_t changes = ~std::uint64_t(0);
        bool current(unsigned now, const Cues& m) const {
            return inputs == now && changes == m.gainChanges();
        }
    };
    GainPass effectGains_, musicGains_;
};

// The 85 sound-effect cues that the sound setting governs.
std::span<const CueName> effectCues();
// The songs the controller selects and mixes (the victory tune among them, played by the ball).
std::span<const CueName> songs();

// The window-size keys: raise and lower `scale`.
namespace key {
constexpr int ScaleUp = 'E';
constexpr int ScaleDown = 'Q';
}  // namespace key

// The controller, or null before start-up.
Controller* controllerOf(const Game& g);
// The fonts the controller built at start-up (null before start-up and after the game ends).
const Fonts* gameFonts(const Game& g);

}  // namespace wp
