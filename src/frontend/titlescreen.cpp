#include "frontend/titlescreen.h"

#include <algorithm>
#include <string>

#include "core/controller.h"
#include "core/globals.h"
#include "core/save_file.h"
#include "frontend/buttons.h"
#include "frontend/hand.h"
#include "platform/draw/canvas.h"
#include "platform/draw/font.h"
#include "platform/game.h"
#include "promo/cross_promo.h"

namespace wp {

WP_REGISTER_KIND(Titlescreen);

namespace {

// Intro events: introt strictly inside (lo, hi), each fired once. Six cues, then the ten kicks of
// the developer label.
constexpr std::size_t kFirstKick = 6;
struct Interval {
    double lo, hi;
};
// Each interval is one wide while introt moves 0.75 a step, so the clock can't jump over one: from
// -290, step 101 gives -214.25, inside the first. kCueName must keep this order, and kFirstKick
// this length.
constexpr Interval kCueAt[] = {{-215, -214}, {-195, -194}, {-175, -174}, {-110, -109}, {1, 2}, {140, 141}};
const CueName kCueName[] = {"Ball_Initial_Hit"_cue, "Ball_Bounce"_cue, "Ball_Into_Hole"_cue,
                            "kelvaro_sound"_cue,    "Nextlevel"_cue,   "Nextlevel"_cue};

// Covers the fraction f of the gap per call, so it nears the target without overshooting: from 800
// toward 400 at 0.1 it gives 760, then 724. Code that waits on it tests a threshold, not arrival.
double toward(double v, double target, double f) { return v + (target - v) * f; }

// Moves at a fixed rate and clamps at the target, so a toggle's frame goes from 0 to 4 in five
// calls of 0.8.
double approach(double v, double target, double step) {
    return v < target ? std::min(target, v + step) : std::max(target, v - step);
}

}  // namespace

double Titlescreen::guiScale() const { return std::min(g->gui.width, g->gui.height) / 200; }

// The GUI height in units plus a margin of 20: a 400 by 700 GUI has scale 2, so the offset is 350
// + 20 = 370.
double Titlescreen::hidden() const { return g->gui.height / guiScale() + 20; }

void Titlescreen::create() {
    Game& G = *g;
    ensureHand(G);
    // Scale 1 at speed 0 is the rest state of the spring in step, so the pieces stay still until
    // runIntro kicks them.
    yscale.fill(1);
    yscalespd.fill(0);
    yadd = 1.2 * G.gui.height / guiScale();
    by1 = by2 = by3 = by4 = hidden();
    if (globals(G).skipn == 1) {
        // 280 lies past the last intro event and past 140, where step starts scrolling to the
        // title.
        introt = introd = 280;
        G.view.x = 0;
    } else {
        G.view.x = 800;
        timers[kTimerSignIn] = 10;
    }
    G.view.y = 100 - G.view.h / 2.0;
}

void Titlescreen::timer(int n) {
    if (n != kTimerSignIn) return;
    GamesService& gs = g->games();
    if (!gs.signedIn() && gs.available())
        gs.signIn();
    else
        timers[kTimerSignIn] = 4;
}

void Titlescreen::async(const AsyncEvent& e) {
    // The handle must match, so an answer to another dialog does not sign the player out.
    if (e.type == "dialog" && e.handle == int(msg) && e.status > 0) g->games().signOut();
}

void Titlescreen::press() {
    Game& G = *g;
    if (G.exists<CrossPromo>()) return;
    // Taps above 65 are left to the top buttons. atime gains 0.5 a draw, so a start is accepted
    // from the 61st draw on.
    if (atime > 30 && G.mouseY() >= 65 && settingo == 0) {
        moveon = 1;
        globals(G).skipn = 1;
        G.cues().play("Nextlevel"_cue, false, 10);
        double locked = globals(G).lockedhole;
        // A pointer from 20 to 73 goes straight to the level select; otherwise step slides the
        // title away and moves to the next room.
        if (locked > 19 && locked < 74) G.gotoRoom(kRoomMenu);
    }
    // A tap during the logo jumps to 0, still ahead of the label's cue and kicks, so that stage
    // plays in full. A tap after 20 jumps to the title instead.
    if (introt < -21) introt = introd = 0;
    if (introt > 20 && introt < 280) {
        introt = 280;
        G.cues().play("Nextlevel"_cue, false, 10);
    }
}

void Titlescreen::runIntro() {
    Game& G = *g;
    Cues& m = G.cues();
    auto inside = [this](Interval iv) { return introt > iv.lo && introt < iv.hi; };
    for (std::size_t e = 0; e < kFirstKick; ++e) {
        if (fired_[e] || !inside(kCueAt[e])) continue;
        // Marked even when the cue is already playing, so it is dropped rather than played late.
        fired_[e] = true;
        if (!m.isPlaying(kCueName[e])) m.play(kCueName[e], false, 10);
    }
    // While the promo exists, step holds introt still, so the label stage waits for it to close.
    // Without a tap this happens at -19.25.
    if (introt > -20 && introt < 100 && xpcreated == 0) {
        openCrossPromo(G);
        xpcreated = 1;
    }
    for (int k = 0; k < 10; ++k) {
        std::size_t e = kFirstKick + std::size_t(k);
        if (fired_[e] || !inside({25.0 + 5 * k, 26.0 + 5 * k})) continue;
        fired_[e] = true;
        if (yscalespd[std::size_t(k)] == 0) yscalespd[std::size_t(k)] = -0.3;
        m.play("Firsttouch"_cue, false, 10);
    }
}

void Titlescreen::step() {
    Game& G = *g;
    if (moveon == 0) {
        if (!G.exists<CrossPromo>()) {
            introt += 0.75;
            introd += 0.75;
        }
        if (globals(G).skipn == 1) introt = introd = 280;
        runIntro();
    }
    double v = G.view.x;
    if (moveon == 1) {
        v = toward(v, -400, 0.1);
        // The scroll never quite gets to -400, so the room changes on passing -199, seven steps
        // after leaving 0.
        if (v < -199) G.nextRoom();
    } else if (introt <= 0) {
        v = toward(v, 800, 0.1);
    } else if (introt <= 140) {
        if (xpcreated == 1 && !G.exists<CrossPromo>()) v = toward(v, 400, 0.1);
    } else {
        v = toward(v, 0, 0.1);
    }
    G.view.x = v;
    G.view.y = 100 - G.view.h / 2.0;
    for (std::size_t k = 0; k < 10; ++k) {
        // A damped spring about scale 1. A kick of -0.3 becomes -0.24 in the same step, giving
        // scale 0.76, then 0.616 and 0.578 before it turns back.
        yscalespd[k] += -scalek1 * yscalespd[k] - scalek2 * (yscale[k] - 1);
        yscale[k] += yscalespd[k];
    }
}

Titlescreen::ButtonRow Titlescreen::buttonRow() const {
    const Game& G = *g;
    const double v = G.view.x;
    const bool ios = G.options().platform == "ios";
    return {!ios, 2 * v + 29, 2 * v + (ios ? 29 : 75), 2 * v + 174,
            G.view.y + 15 - by1 + globals(G).iphonexa};
}

void Titlescreen::lateStep() {
    const ButtonRow row = buttonRow();
    if (row.signIn) press_sprite(*this, row.signInX, row.y);
    press_sprite4(*this, row.achieveX, row.y);
    press_sprite2(*this, row.settingsX, row.y);
}

void Titlescreen::draw() const {
    Game& G = *g;
    const ButtonRow row = buttonRow();
    if (row.signIn) {
        const Sprite& face =
            G.games().signedIn() ? G.sprite("spr_signedin"_sprite) : G.sprite("spr_signin"_sprite);
        drawSpriteButton(G, face, row.signInX, row.y, playraise);
    }
    drawSpriteButton(G, G.sprite("spr_achieve"_sprite), row.achieveX, row.y, achraise);
    drawSpriteButton(G, G.sprite("spr_settings"_sprite), row.settingsX, row.y, settingraise);
}

void Titlescreen::guiStep() {
    Game& G = *g;
    const double s = guiScale();
    const double gh = G.gui.height;
    const bool skip = globals(G).skipn == 1;

    if (introt > 130 || skip) atime += 0.5;
    if (settingo == 1) btime += 0.5;
    wpy = toward(wpy, settingo == 1 ? 0.325 : 0.5, 0.15);
    const double hide = hidden();
    by1 = atime > 10 ? toward(by1, 0, 0.15) : hide;
    by2 = btime > 5 ? toward(by2, 0, 0.15) : toward(by2, hide, 0.15);
    by3 = btime > 10 ? toward(by3, 0, 0.15) : hide;
    by4 = btime > 15 ? toward(by4, 0, 0.15) : hide;

    tap_.shown = atime > 20 && settingo == 0;
    if (tap_.shown) {
        tap_.starting = ts1 < 12;
        tap_.frame = tap_.starting ? ts1 : ts;
        ts1 += ts1 < 11 ? 0.25 : 0.02;
        ts += ts < 11 ? 0.25 : 0.02;
        if (ts >= 12) ts = 0;
    } else {
        ts = ts1 = 0;
    }
    stepSettings(gh, s);
}

void Titlescreen::drawGui() const {
    Game& G = *g;
    Canvas& c = G.canvas();
    const Controller* ctl = controllerOf(G);
    const Fonts* f = gameFonts(G);
    const double s = guiScale();
    const double gw = G.gui.width, gh = G.gui.height;
    const double v = G.view.x;

    const double cx = gw / 2 + v * s;
    c.drawSprite(G.sprite("spr_wickputt"_sprite), 0, cx, wpy * gh, s, s);
    if (globals(G).skipn != 1) {
        double introFrame = std::min(introd, -21.0) + 290;
        c.drawSprite(G.sprite("spr_kelvarointro"_sprite), introFrame, gw / 2 + (v - 800) * s, wpy * gh, s, s);
        const Sprite& label = G.sprite("spr_marrowfen"_sprite);
        for (int k = 0; k < 10; ++k)
            c.drawSprite(label, k, gw / 2 + (v - 400) * s, wpy * gh, s, yscale[std::size_t(k)] * s);
    }

    if (f && ctl) {
        struct Credit {
            const char* heading;
            const char* name;
            double by, at;
        };
        const Credit credits[] = {{"ART AND PROGRAMMING", "ODRAN VESKEL", by2, 0.7},
                                  {"SOUND DESIGN", "TEODOR PLUMB", by3, 0.8},
                                  {"PUBLISHED BY", "KELVARO", by4, 0.9}};
        for (const Credit& k : credits) {
            double hy = k.by * s + k.at * gh, ny = k.by * s + (k.at + 0.025) * gh;
            c.drawText(f->GFONT, cx, hy, k.heading, HAlign::Center, VAlign::Top, ctl->lite, 1, s, s);
            c.drawText(f->BFONT, cx, ny + 3 * s, k.name, HAlign::Center, VAlign::Top, ctl->black, 1, s, s);
            c.drawText(f->BFONT, cx, ny, k.name, HAlign::Center, VAlign::Top, ctl->lite, 1, s, s);
        }
    }

    if (tap_.shown)
        c.drawSprite(G.sprite(tap_.starting ? "taptostartstart"_sprite : "taptostart"_sprite), tap_.frame, cx,
                     0.9 * gh, s, s);
    drawSettings(s);
}

namespace {

// The settings panel's toggles: inverse aiming, music and sound.
struct Toggle {
    double x;
    const SpriteName& sprite;
    const char* off;
    const char* on;
};
const Toggle kToggles[] = {{60, "spr_ripple"_sprite, "INVERSE:##OFF", "INVERSE:##ON"},
                           {100, "spr_music"_sprite, "MUSIC:##OFF", "MUSIC:##ON"},
                           {140, "spr_sound"_sprite, "SOUND:##OFF", "SOUND:##ON"}};

}  // namespace

void Titlescreen::stepSettings(double gh, double s) {
    Game& G = *g;
    Controller* ctl = controllerOf(G);
    if (!ctl) return;
    yadd = settingo == 1 ? toward(yadd, 0.565 * gh / s, 0.15) : toward(yadd, 1.2 * gh / s, 0.1);
    // Null: the inverse aim, which the controller flips itself.
    double* settings[] = {nullptr, &ctl->music, &ctl->sound};
    double* subs[] = {&subripple, &submusic, &subsound};
    const double mx = G.mouseX(), my = G.mouseY() - G.view.y;
    for (std::size_t k = 0; k < 3; ++k) {
        const Toggle& t = kToggles[k];
        double* setting = settings[k];
        if (G.mousePressed() && mx > t.x - 11 && mx < t.x + 11 && my > yadd - 11 && my < yadd + 11) {
            if (setting)
                *setting = *setting == 1 ? 0 : 1;
            else
                ctl->toggleInverseAim();
            if (setting == &ctl->music) save::writeMusic(G, *ctl);
            if (setting == &ctl->sound) save::writeSound(G, *ctl);
            if (setting != &ctl->sound || ctl->sound == 1) G.cues().play("Menupress"_cue, false, 10);
        }
        bool on = setting ? *setting == 1 : ctl->inverseAim();
        *subs[k] = approach(*subs[k], on ? 4 : 0, 0.8);
    }
}

void Titlescreen::drawSettings(double s) const {
    Game& G = *g;
    Canvas& c = G.canvas();
    const Controller* ctl = controllerOf(G);
    const Fonts* f = gameFonts(G);
    if (!ctl) return;
    const bool settings[] = {ctl->inverseAim(), ctl->music == 1, ctl->sound == 1};
    const double subs[] = {subripple, submusic, subsound};
    for (std::size_t k = 0; k < 3; ++k) {
        const Toggle& t = kToggles[k];
        bool on = settings[k];
        const Sprite& spr = G.sprite(t.sprite);
        c.drawSilhouette(spr, subs[k], t.x * s, yadd * s + 3 * s, s, s, 0, ctl->black);
        c.drawSprite(spr, subs[k], t.x * s, yadd * s, s, s);
        if (f)
            // Centred on its point both ways, as the pause menu draws the same labels: the
            // block of name, gap and state then ends well above the credits' first line.
            c.drawText(f->GFONT, t.x * s, (yadd + 26) * s, on ? t.on : t.off, HAlign::Center, VAlign::Middle,
                       on ? ctl->lite : ctl->white, 1, s, s);
    }
}

void Titlescreen::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("introt", introt);
    v.field("introd", introd);
    v.field("xpcreated", xpcreated);
    v.field("moveon", moveon);
    v.field("atime", atime);
    v.field("btime", btime);
    v.field("settingo", settingo);
    v.field("wpy", wpy);
    v.field("yadd", yadd);
    v.field("by1", by1);
    v.field("by2", by2);
    v.field("by3", by3);
    v.field("by4", by4);
    static const char* const kScale[10] = {"yscale",  "yscale1", "yscale2", "yscale3", "yscale4",
                                           "yscale5", "yscale6", "yscale7", "yscale8", "yscale9"};
    static const char* const kSpeed[10] = {"yscalespd",  "yscalespd1", "yscalespd2", "yscalespd3",
                                           "yscalespd4", "yscalespd5", "yscalespd6", "yscalespd7",
                                           "yscalespd8", "yscalespd9"};
    for (std::size_t k = 0; k < 10; ++k) v.field(kScale[k], yscale[k]);
    for (std::size_t k = 0; k < 10; ++k) v.field(kSpeed[k], yscalespd[k]);
    v.field("scalek1", scalek1);
    v.field("scalek2", scalek2);
    v.field("ts", ts);
    v.field("ts1", ts1);
    v.field("subripple", subripple);
    v.field("submusic", submusic);
    v.field("subsound", subsound);
    v.field("playpush", playpush);
    v.field("playraise", playraise);
    v.field("achpush", achpush);
    v.field("achraise", achraise);
    v.field("settingpush", settingpush);
    v.field("settingraise", settingraise);
    v.field("msg", msg);
}

}  // namespace wp
