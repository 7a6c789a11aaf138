#include "frontend/buttons.h"

#include <algorithm>
#include <cmath>

#include "core/controller.h"
#include "core/globals.h"
#include "frontend/levelselect.h"
#include "frontend/titlescreen.h"
#include "platform/draw/canvas.h"
#include "platform/fmath.h"
#include "platform/game.h"

namespace wp {

namespace {

constexpr double kHoleRest = 4;
constexpr double kLockedRest = 3;
constexpr double kSpriteRest = 3;

bool pressedInside(const Game& g, double l, double t, double r, double b) {
    double mx = g.mouseX(), my = g.mouseY();
    return g.mousePressed() && mx > l && mx < r && my > t && my < b;
}

// Press and release of a sprite button; returns true on the release that fires it.
bool spriteButton(Game& g, double cx, double cy, double& push, double& raise, bool& pressedNow) {
    Cues& m = g.cues();
    pressedNow = false;
    if (g.mousePressed() && std::abs(g.mouseX() - cx) < 20 && std::abs(g.mouseY() - cy) < 50) {
        push = 1;
        pressedNow = true;
        m.play("Menupress"_cue, false, 10);
    }
    bool fire = false;
    if (g.mouseReleased() && push == 1) {
        push = 0;
        m.play("Menurelease"_cue, false, 10);
        fire = true;
    }
    raise = buttonHeight(raise, push == 1, kSpriteRest);
    return fire;
}

}  // namespace

// Snaps to rest within the last 0.2, so rounding never leaves the face short of it, and a height
// above rest, as after bobbing, drops there at once. Rising from 0 to a rest of 4 takes about 20
// calls.
double buttonHeight(double height, bool pressed, double rest) {
    if (pressed) return std::max(0.0, height - 2);
    height += 0.2;
    return height > rest - 0.2 ? rest : height;
}

void draw_rr(Canvas& c, double left, double top, double right, double bottom, Rgba colour) {
    c.fillRect(left, top + 1, right, bottom - 1, colour);
    c.fillRect(left + 1, top, right - 1, bottom, colour);
}

void drawHoleButton(Canvas& c, const Palette& pal, double l, double t, double r, double b, double h) {
    c.fillRect(l, t + 4, r, b + 2 + h, pal.black);
    c.fillRect(l + 1, t + 3, r - 1, b + 3 + h, pal.black);
    Rgba side = pal.lite == kZone4SelectLite ? pal.grey : pal.lite;
    c.fillRect(l, t + 4, r, b + 2, side);
    c.fillRect(l + 1, t + 3, r - 1, b + 3, side);
    c.fillRect(l, t + 1 + 3 - h, r, b - 1 + 3 - h, pal.white);
    c.fillRect(l + 1, t + 3 - h, r - 1, b + 3 - h, pal.white);
}

void press_hole(LevelSelect& o, double left, double top, double right, double bottom, int slot) {
    Game& g = *o.g;
    Cues& m = g.cues();
    std::size_t k = std::size_t(slot);
    if (o.settled() && pressedInside(g, left, top, right, bottom)) {
        o.push[k] = 1;
        m.play("Menupress"_cue, false, 10);
        if (slot == 18) o.zone = std::max(-1.0, o.zone - 1);
        if (slot == 19) o.zone = std::min(3.0, o.zone + 1);
    }
    if (g.mouseReleased() && o.push[k] == 1) {
        o.push[k] = 0;
        m.play("Menurelease"_cue, false, 10);
        if (slot < 18) {
            o.goto_ = slot + 2 + 18 * o.zone;
            o.moveon = 1;
        }
    }
    double locked = globals(g).lockedhole;
    bool bob = locked < 74 && ((slot < 18 && slot + 2 + 18 * o.zone == locked) ||
                               (slot == 19 && locked > 18 * (o.zone + 1) + 1));
    if (o.push[k] == 0 && bob)
        o.raise[k] = 5 + 2 * fm::sin(o.aaa);
    else
        o.raise[k] = buttonHeight(o.raise[k], o.push[k] == 1, kHoleRest);
}

void press_locked(LevelSelect& o, double left, double top, double right, double bottom, int slot) {
    Game& g = *o.g;
    std::size_t k = std::size_t(slot);
    if (o.settled() && pressedInside(g, left, top, right, bottom))
        g.cues().play("lockedstage"_cue, false, 10);
    o.raise[k] = buttonHeight(o.raise[k], o.push[k] == 1, kLockedRest);
}

void press_wide(LevelSelect& o, double left, double top, double right, double bottom) {
    Game& g = *o.g;
    Cues& m = g.cues();
    if (o.settled() && pressedInside(g, left, top, right, bottom)) {
        o.scorepush = 1;
        m.play("Menupress"_cue, false, 10);
    }
    if (g.mouseReleased() && o.scorepush == 1) {
        o.scorepush = 0;
        m.play("Menurelease"_cue, false, 10);
        o.zone = std::clamp(o.zone + 1, -1.0, 1.0);
    }
    o.scoreraise = buttonHeight(o.scoreraise, o.scorepush == 1, kHoleRest);
}

void drawSpriteButton(Game& g, const Sprite& s, double cx, double cy, double h) {
    Canvas& c = g.canvas();
    // Stacks copies one unit apart to give thickness: at h = 3, k runs from 0 to 3, so the shadow
    // reaches cy + 6 and the side climbs to cy, where the face lands. At h = 0 one copy of each
    // remains.
    for (int k = 0; k < h + 1; ++k) {
        c.drawSprite(s, 2, cx, cy + 3 + k);
        c.drawSprite(s, 1, cx, cy + 3 - k);
    }
    c.drawSprite(s, 0, cx, cy + 3 - h);
}

void press_sprite(Titlescreen& o, double cx, double cy) {
    Game& g = *o.g;
    bool pressed;
    bool fire = spriteButton(g, cx, cy, o.playpush, o.playraise, pressed);
    if (pressed) o.moveon = 0;
    if (fire) {
        if (!g.games().signedIn())
            g.games().signIn();
        else
            o.msg = g.platform().askQuestion("Do you want to sign out of Google Play services?");
    }
}

void press_sprite2(Titlescreen& o, double cx, double cy) {
    bool pressed;
    if (spriteButton(*o.g, cx, cy, o.settingpush, o.settingraise, pressed)) {
        o.settingo = o.settingo == 1 ? 0 : 1;
        o.btime = 0;
    }
}

void press_sprite4(Titlescreen& o, double cx, double cy) {
    Game& g = *o.g;
    bool pressed;
    bool fire = spriteButton(g, cx, cy, o.achpush, o.achraise, pressed);
    if (pressed) o.moveon = 0;
    if (fire && g.games().available()) g.games().showAchievements();
}

}  // namespace wp
