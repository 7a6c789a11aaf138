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

void fillCutCorner(Canvas& canvas, double x1, double top, double x2, double bottom, Rgba colour) {
    canvas.fillRect(x1, top + 1, x2, bottom - 1, colour);
    canvas.fillRect(x1 + 1, top, x2 - 1, bottom, colour);
}

void drawTrophyBackdrop(Controller& c) {
    Game& g = *c.g;
    Ball* b = g.first<Ball>();
    if (!b || b->trophychange != 1 || !(c.vx > 198 || b->trophyhold == 1)) return;
    g.canvas().fillRect(200, g.view.y, g.view.x + g.view.w, g.view.y + g.view.h, kTrophyBackdrop);
}

void draw_pressure(Controller& c, double x1, double y1, double x2, double y2, double /*unused*/) {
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

    const Ball* b = g.first<Ball>();
    const PyramidState* pyramid = pyramidOf(g);
    Rgba side = c.lite;
    if (b && b->frame == 3) side = c.grey;
    if (pyramid && pyramid->lifted()) side = kLiftedButtonSide;
    Canvas& canvas = g.canvas();
    double r = c.adsraise;
    fillCutCorner(canvas, x1, y1 + 3, x2, y2 + 3 + r, c.black);
    fillCutCorner(canvas, x1, y1 + 3, x2, y2 + 3, side);
    fillCutCorner(canvas, x1, y1 + 3 - r, x2, y2 + 3 - r, pyramid ? c.dwhite : c.white);
}

void holdMoles(Game& g) {
    g.each<Mole>([](Mole* m) { m->holdDown(); });
    g.each<Molehandler>([](Molehandler* h) { h->timers[0] = kMoleRestartFrames; });
}

void drawRetryPanel(Controller& c) {
    Game& g = *c.g;
    if (c.retry != 1 || !g.exists<Ball>()) {
        c.retry = 0;
        return;
    }
    Canvas& canvas = g.canvas();
    if (const Fonts* f = gameFonts(g)) {
        const char* title = "OUT OF STROKES!";
        Rgba light = pyramidOf(g) ? c.dwhite : c.white;
        canvas.drawText(f->BFONT, kPanelX, kTitleY, title, HAlign::Center, VAlign::Middle, c.black);
        canvas.drawText(f->BFONT, kPanelX, kTitleY - kTitleLift, title, HAlign::Center, VAlign::Middle,
                        light);
    }
    draw_pressure(c, kButtonLeft, kButtonTop, kButtonRight, kButtonBottom, 0);
    canvas.drawSprite(g.sprite("retryb"_sprite), 0, kPanelX, kIconY - c.adsraise, 1, 1, 0, c.black);
    holdMoles(g);
}

void drawHudWorld(Controller& c) {
    drawTrophyBackdrop(c);
    drawRetryPanel(c);
}

void drawHudGui(Controller& c) {
    drawScorecard(c);
    drawResultWord(c);
}

// The controller's drawing passes are the HUD's.
void Controller::lateStep() { drawHudWorld(*this); }

void Controller::guiStep() { drawHudGui(*this); }

}  // namespace wp
