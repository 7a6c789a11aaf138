#include "pause/pause.h"

#include <algorithm>
#include <string>

#include "core/ball.h"
#include "core/controller.h"
#include "core/course.h"
#include "core/globals.h"
#include "core/save_file.h"
#include "effects/circles4.h"
#include "hud/hud.h"
#include "hud/restartpress.h"
#include "platform/draw/canvas.h"
#include "platform/draw/font.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Pause);

namespace {

// The touch ring, made by the effects.

constexpr double kBarOpen = 40, kBarHidden = -35;
// Half the side of a button's square hit area. Buttons stand 40 apart, so squares of 22 can't
// overlap.
constexpr double kButtonReach = 11;
constexpr double kButtonX[5] = {20, 60, 100, 140, 180};
constexpr double kIconY = 20, kIconShadow = 3;
constexpr double kRestartIconX = 150, kPauseIconX = 185;
constexpr double kFrameStep = 0.8, kFrameOn = 4;
// Each zone owns five frames, from released at 0 to pressed at 4. A kFrameOn above 4 would run
// into the next zone's pictures.
constexpr int kFramesPerZone = 5;
enum Button { kExit, kInverse, kMusic, kSound, kResume };

double approach(double v, double target, double step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

bool inside(const Game& g, const PauseArea& a) {
    // The areas are measured from the top of the screen, so the view's scroll is taken off the
    // mouse's y. Points on an edge count as outside.
    double mx = g.mouseX(), my = g.mouseY() - g.view.y;
    return mx > a.x1 && mx < a.x2 && my > a.y1 && my < a.y2;
}

void click(Game& g) { g.cues().play("Menupress"_cue, false, 10); }

}  // namespace

PauseArea restartIconArea() { return {135, 165, 0, 40}; }
PauseArea pauseIconArea() { return {170, 200, 0, 40}; }
PauseArea pauseButtonArea(int button, double yadd) {
    // Button 2 with the bar open at 40 covers x from 89 to 111 and y from 29 to 51.
    double cx = kButtonX[std::clamp(button, 0, 4)];
    return {cx - kButtonReach, cx + kButtonReach, yadd - kButtonReach, yadd + kButtonReach};
}

void Pause::create() {
    depth = kDepth;
    g->create<Circles4>(x, y);
}

void Pause::lateStep() { stepAimGuide(*g, aim_); }

void Pause::draw() const { drawAimGuide(*g, aim_); }

void Pause::guiStep() {
    Game& game = *g;
    look_.shown = false;
    if (Ball* b = game.first<Ball>(); b && b->inCup()) return;
    Controller* c = controllerOf(game);
    if (!c) return;
    look_.shown = true;
    look_.s = guiMeasures(game).s;
    look_.zoneOffset = kFramesPerZone * (std::clamp(zoneOf(game.room()), 1, kZoneCount) - 1);
    stepIcons(look_.s, *c);
    look_.yadd = yadd;
    // The labels hang below the buttons; once the bar is back at rest above the screen they would
    // still peek in at its top edge, so a closed bar at rest shows nothing.
    look_.buttons = paused == 1 || yadd > kBarHidden + 1;
    stepButtons(*c);
    handleButtons(*c);
    if (c->retry == 1) paused = 0;
    yadd += paused == 1 ? (kBarOpen - yadd) * 0.2 : (kBarHidden - yadd) * 0.1;
    handleIcons(*c);
    if (paused == 0) {
        resume = 0;
        exit1 = 0;
    }
}

void Pause::drawGui() const {
    const Controller* c = controllerOf(*g);
    if (!look_.shown || !c) return;
    drawIcons(*c);
    // The bar, down to its lower edge; nothing while that edge is above the screen.
    double s = look_.s;
    if (look_.yadd + 15 >= 0) g->canvas().fillRect(0, 0, 1600 * s, (look_.yadd + 15) * s, c->grey);
    drawButtons(*c);
}

void Pause::stepIcons(double s, const Controller& c) {
    Game& game = *g;
    // An icon shows pressed in while the finger rests on it; the restart icon stays in once asked.
    bool held = game.mouseHeld();
    subretry = approach(subretry, (held && inside(game, restartIconArea())) || restart == 1 ? kFrameOn : 0,
                        kFrameStep);
    subpause = approach(subpause, held && inside(game, pauseIconArea()) ? kFrameOn : 0, kFrameStep);
    look_.icons = paused == 0;
    look_.retryAaa = aaa;
    aaa += ((c.retry == 1 ? 40 * s : 0) - aaa) * 0.2;
    aa += (0 - aa) * 0.2;
}

void Pause::drawIcons(const Controller& c) const {
    if (!look_.icons) return;
    Game& game = *g;
    Canvas& canvas = game.canvas();
    double s = look_.s;
    auto icon = [&](const SpriteName& name, double cx, double sub, double slide) {
        const Sprite& spr = game.sprite(name);
        double cy = kIconY * s - slide + globals(game).iphonexa * s;
        canvas.drawSilhouette(spr, look_.zoneOffset + sub, cx * s, cy + kIconShadow * s, s, s, 0, c.black);
        canvas.drawSprite(spr, look_.zoneOffset + sub, cx * s, cy, s, s, 0, c.lite);
    };
    icon("spr_retry"_sprite, kRestartIconX, subretry, look_.retryAaa);
    icon("spr_pause"_sprite, kPauseIconX, subpause, aaa);
}

namespace {

const SpriteName* const kButtonSprite[5] = {&"spr_exit"_sprite, &"spr_ripple"_sprite, &"spr_music"_sprite,
                                            &"spr_sound"_sprite, &"spr_resume"_sprite};
constexpr double kLabelY[5] = {28, 26, 26, 26, 28};

}  // namespace

void Pause::stepButtons(const Controller& c) {
    bool on[5] = {exit1 == 1, c.inverseAim(), c.music == 1, c.sound == 1, resume == 1};
    const char* label[5] = {"EXIT", on[1] ? "INVERSE:##ON" : "INVERSE:##OFF",
                            on[2] ? "MUSIC:##ON" : "MUSIC:##OFF", on[3] ? "SOUND:##ON" : "SOUND:##OFF",
                            "RESUME"};
    double* sub[5] = {&subexit, &subripple, &submusic, &subsound, &subresume};
    for (int i = 0; i < 5; ++i) {
        *sub[i] = std::clamp(approach(*sub[i], on[i] ? kFrameOn : 0, kFrameStep), 0.0, kFrameOn);
        look_.on[i] = on[i];
        look_.label[i] = label[i];
    }
}

void Pause::drawButtons(const Controller& c) const {
    if (!look_.buttons) return;
    Game& game = *g;
    Canvas& canvas = game.canvas();
    const Fonts* fonts = gameFonts(game);
    double s = look_.s, addx = guiMeasures(game).addx;
    const double sub[5] = {subexit, subripple, submusic, subsound, subresume};
    for (int i = 0; i < 5; ++i) {
        double cx = kButtonX[i] * s + addx, cy = look_.yadd * s;
        const Sprite& spr = game.sprite(*kButtonSprite[i]);
        canvas.drawSilhouette(spr, look_.zoneOffset + sub[i], cx, cy + 3 * s, s, s, 0, c.black);
        canvas.drawSprite(spr, look_.zoneOffset + sub[i], cx, cy, s, s);
        if (fonts)
            canvas.drawText(fonts->GFONT, cx, (look_.yadd + kLabelY[i]) * s, look_.label[i], HAlign::Center,
                            VAlign::Middle, look_.on[i] ? c.lite : c.white, 1, s, s);
    }
}

void Pause::handleButtons(Controller& c) {
    Game& game = *g;
    bool press = game.mousePressed(), release = game.mouseReleased();
    auto in = [&](int button) { return inside(game, pauseButtonArea(button, yadd)); };

    if (press) {
        if (in(kExit) && paused == 1) {
            exit1 = 1;
            click(game);
        } else {
            exit1 = 0;
        }
    }
    if (release) {
        if (in(kExit) && exit1 == 1) {
            save::readStrokeBack(game, c, holeIndex(game.room()));
            game.gotoRoom(kRoomTitlescreen);
        } else {
            exit1 = 0;
        }
    }
    if (press && in(kInverse)) {
        c.toggleInverseAim();
        click(game);
    }
    if (press && in(kMusic)) {
        c.music = 1 - c.music;
        save::writeMusic(game, c);
        click(game);
    }
    if (press && in(kSound)) {
        c.sound = 1 - c.sound;
        save::writeSound(game, c);
        if (c.sound == 1) click(game);
    }
    if (press) {
        if (in(kResume) && paused == 1) {
            resume = 1;
            click(game);
        } else {
            resume = 0;
        }
    }
    if (release) {
        if (in(kResume) && resume == 1) {
            paused = 1 - paused;
            if (Ball* b = game.first<Ball>()) b->allowPutt();
        } else {
            resume = 0;
        }
    }
}

void Pause::handleIcons(const Controller& c) {
    Game& game = *g;
    if (!game.mousePressed()) return;
    if (inside(game, pauseIconArea())) paused = 1;
    // Only raises the flag, and only with the menu closed and strokes left; the flag also keeps
    // the icon pressed in.
    if (inside(game, restartIconArea()) && paused == 0 && c.retry == 0) restart = 1;
}

void Pause::keyPress(int k) {
    if (k != key::Backspace) return;
    Game& game = *g;
    Controller* c = controllerOf(game);
    if (c && c->retry == 1 && game.exists<Ball>()) {
        // This path skips the panel's own button, so its press and height are cleared by hand.
        // Otherwise a press still held there would restart the hole a second time on release.
        c->adspush = 0;
        c->adsraise = 0;
        click(game);
        restartpress(game);
    } else {
        paused = 1 - paused;
    }
}

void Pause::fields(FieldVisitor& v) {
    // The base class's fields go first. A member that has to be visited needs its own entry here,
    // paired with its name.
    Instance::fields(v);
    v.field("paused", paused);
    v.field("yadd", yadd);
    v.field("exit1", exit1);
    v.field("resume", resume);
    v.field("subexit", subexit);
    v.field("subripple", subripple);
    v.field("submusic", submusic);
    v.field("subsound", subsound);
    v.field("subresume", subresume);
    v.field("subretry", subretry);
    v.field("subpause", subpause);
    v.field("aa", aa);
    v.field("aaa", aaa);
    v.field("restart", restart);
}

}  // namespace wp
