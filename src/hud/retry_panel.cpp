#include <algorithm>

#include "core/ball.h"
#include "core/controller.h"
#include "core/play_state.h"
#include "elements/mole.h"
#include "elements/molehandler.h"
#include "hud/hud.h"
#include "hud/restartpress.h"
#include "platform/draw/canvas.h"
#include "platform/draw/font.h"
#include "platform/game.h"

namespace wp {

namespace {

// The panel stands right of the course, centred on x = 300.
constexpr double kPanelX = 300;
constexpr double kTitleY = 40, kTitleLift = 3;
constexpr double kButtonLeft = 247, kButtonTop = 59, kButtonRight = 353, kButtonBottom = 165;
constexpr double kIconY = 115;
constexpr double kRaiseFull = 4, kRaiseSink = 2, kRaiseRise = 0.2;
constexpr int kMoleRestartFrames = 2;

}  // namespace

// The two rectangles overlap in all but the outermost unit, which leaves the four corner units
// unpainted.
void fillCutCorner(Canvas& canvas, double x1, double top, double x2, double bottom, Rgba colour) {
    canvas.fillRect(x1, top + 1, x2, bottom - 1, colour);
    canvas.fillRect(x1 + 1, top, x2 - 1, bottom, colour);
}

bool trophyBackdropShown(const Controller& c) {
    const Ball* b = c.g->first<Ball>();
    return b && b->trophychange == 1 && (c.vx > 198 || b->trophyhold == 1);
}

void drawTrophyBackdrop(const Controller& c) {
    const Game& g = *c.g;
    c.g->canvas().fillRect(200, g.view.y, g.view.x + g.view.w, g.view.y + g.view.h, kTrophyBackdrop);
}

void stepRetryButton(Controller& c, double x1, double y1, double x2, double y2) {
    Game& g = *c.g;
    Cues& mixer = g.cues();
    double mx = g.mouseX(), my = g.mouseY();
    if (g.mousePressed() && mx > x1 && mx < x2 && my > y1 && my < y2) {
        mixer.play("Menupress"_cue, false, 10);
        c.adspush = 1;
    }
    if (g.mouseReleased() && c.adspush == 1) {
        c.adspush = 0;
        mixer.play("Menurelease"_cue, false, 10);
        restartpress(g);
    }
    if (c.adspush == 1)
        c.adsraise = std::max(0.0, c.adsraise - kRaiseSink);
    else if (c.adsraise > kRaiseFull - kRaiseRise)
        c.adsraise = kRaiseFull;
    else
        c.adsraise += kRaiseRise;
}

void drawRetryButton(const Controller& c, double x1, double y1, double x2, double y2) {
    const Game& g = *c.g;
    const Ball* b = g.first<Ball>();
    const PyramidState* pyramid = pyramidOf(g);
    Rgba side = c.lite;
    if (b && b->frame == 3) side = c.grey;
    if (pyramid && pyramid->lifted()) side = kLiftedButtonSide;
    Canvas& canvas = c.g->canvas();
    double r = c.adsraise;
    fillCutCorner(canvas, x1, y1 + 3, x2, y2 + 3 + r, c.black);
    fillCutCorner(canvas, x1, y1 + 3, x2, y2 + 3, side);
    fillCutCorner(canvas, x1, y1 + 3 - r, x2, y2 + 3 - r, pyramid ? c.dwhite : c.white);
}

void holdMoles(Game& g) {
    g.each<Mole>([](Mole* m) { m->holdDown(); });
    // Rewritten on each frame the panel is drawn, so the count can't run out before the panel has
    // gone.
    g.each<Molehandler>([](Molehandler* h) { h->timers[0] = kMoleRestartFrames; });
}

void stepRetryPanel(Controller& c) {
    Game& g = *c.g;
    c.hudLook.panel = c.retry == 1 && g.exists<Ball>();
    if (!c.hudLook.panel) {
        c.retry = 0;
        return;
    }
    c.hudLook.title = pyramidOf(g) ? c.dwhite : c.white;
    stepRetryButton(c, kButtonLeft, kButtonTop, kButtonRight, kButtonBottom);
    holdMoles(g);
}

void drawRetryPanel(const Controller& c) {
    Game& g = *c.g;
    Canvas& canvas = g.canvas();
    if (const Fonts* f = gameFonts(g)) {
        const char* title = "OUT OF STROKES!";
        canvas.drawText(f->BFONT, kPanelX, kTitleY, title, HAlign::Center, VAlign::Middle, c.black);
        canvas.drawText(f->BFONT, kPanelX, kTitleY - kTitleLift, title, HAlign::Center, VAlign::Middle,
                        c.hudLook.title);
    }
    drawRetryButton(c, kButtonLeft, kButtonTop, kButtonRight, kButtonBottom);
    canvas.drawSprite(g.sprite("retryb"_sprite), 0, kPanelX, kIconY - c.adsraise, 1, 1, 0, c.black);
}

void stepHudWorld(Controller& c) {
    c.hudLook.backdrop = trophyBackdropShown(c);
    stepRetryPanel(c);
}

void drawHudWorld(const Controller& c) {
    if (c.hudLook.backdrop) drawTrophyBackdrop(c);
    if (c.hudLook.panel) drawRetryPanel(c);
}

void stepHudGui(Controller& c) {
    stepScorecard(c);
    stepResultWord(c);
}

void drawHudGui(const Controller& c) {
    drawScorecard(c);
    drawResultWord(c);
}

// The controller's drawing passes are the HUD's.
void Controller::lateStep() { stepHudWorld(*this); }
void Controller::draw() const { drawHudWorld(*this); }
void Controller::guiStep() { stepHudGui(*this); }
void Controller::drawGui() const { drawHudGui(*this); }

}  // namespace wp
