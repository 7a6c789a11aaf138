#include "frontend/levelselect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/course.h"
#include "core/globals.h"
#include "frontend/buttons.h"
#include "frontend/firstscreen.h"
#include "frontend/hand.h"
#include "platform/draw/canvas.h"
#include "platform/draw/font.h"
#include "platform/draw/sprite_file.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(LevelSelect);

namespace {

const char* const kPageTitle[4] = {"SUNNY MEADOW", "TWILIGHT LABS", "PEBBLE COVE", "DUNE RELICS"};

std::string strokeText(double v) { return v == 0 ? std::string("_") : numberText(v); }

}  // namespace

bool isNewPlayer(const Game& g) { return globals(g).lockedhole == kRoomFirstHole && globals(g).stotal == 0; }

int LevelSelect::firstZone(double lockedhole) {
    if (lockedhole > lastRoomOfZone(3) && lockedhole < kRoomHole100) return 3;
    if (lockedhole > lastRoomOfZone(2) && lockedhole < kRoomHole100) return 2;
    if (lockedhole > lastRoomOfZone(1) && lockedhole < kRoomHole100) return 1;
    return 0;
}

const Palette& LevelSelect::pagePalette(int page) {
    static const Palette pal[4] = {
        {rgba(0xFF, 0xFF, 0x9B), rgba(0x78, 0xFF, 0x66), rgba(0x07, 0xB7, 0x41), rgba(0x03, 0x86, 0x72)},
        {rgba(0xE3, 0xFF, 0xE9), rgba(0x22, 0xAB, 0xF2), rgba(0x41, 0x0B, 0x98), rgba(0x19, 0x0D, 0x73)},
        {rgba(0xF0, 0xFF, 0xE1), rgba(0x38, 0xF3, 0xF9), rgba(0x28, 0x50, 0xFF), rgba(0x2A, 0x1C, 0xE3)},
        {rgba(0xFF, 0xF7, 0xC5), rgba(0xFF, 0xB1, 0x5D), rgba(0xED, 0x40, 0x29), rgba(0xA8, 0x0D, 0x21)},
    };
    return pal[std::clamp(page, 0, 3)];
}

// Tells which page's colours apply at scroll iii. Page k owns the open span from k + lo to k + lo
// + 1 pages, and page 0 reaches down to floor to take in the trophies page. With lo at -0.5, 0.6 W
// gives 1; exactly 0.5 W lies in no span and gives -1, on which the callers keep their last
// colours.
int LevelSelect::pageAt(double iii, double lo, double floor) {
    for (int k = 0; k < 4; ++k) {
        double from = k == 0 ? floor * W : (k + lo) * W;
        if (iii > from && iii < (k + lo + 1) * W) return k;
    }
    return -1;
}

void LevelSelect::create() {
    // A player who has never putted reads the instructions first; they lead on to the first hole.
    if (isNewPlayer(*g)) {
        g->create<Firstscreen>(x, y);
        g->destroy(this);
        return;
    }
    ensureHand(*g);
    zone = firstZone(globals(*g).lockedhole);
    // Starts on target, so the page counts as settled and takes presses from the first frame.
    iii = zone * W;
    push.fill(0);
    raise.fill(4);
    setPalette(pagePalette(0));
}

// Easing only shrinks the gap by a fraction each step, so an exact test would block presses long
// after the page looks still.
bool LevelSelect::settled() const { return std::abs(iii - zone * W) < 6; }

void LevelSelect::setPalette(const Palette& p) {
    white = p.white;
    lite = p.lite;
    grey = p.grey;
    black = p.black;
}

void LevelSelect::step() {
    Game& G = *g;
    aaa += 0.05;
    aa -= aa * 0.2;
    if (G.view.h > 350)
        iii += (zone * W - iii) * 0.15;
    else
        iii = zone * W;
    if (moveon == 1) {
        if (Controller* c = controllerOf(G)) {
            c->vx += (400 - c->vx) * 0.1;
        }
    }
}

// Splits the view into margins and a grid of seven equal rows, six of holes and one of arrows. A
// notch widens the top and bottom margins from 50 to 65 each, hence 130 instead of 100. Button
// height is capped at the width, so tall screens get square buttons rather than stretched ones.
LevelSelect::Layout LevelSelect::layout() const {
    const Game& G = *g;
    const double H = G.view.h;
    const bool notch = globals(G).iphonex == 1;
    Layout L;
    L.top = G.view.y;
    L.bottom = L.top + H;
    L.hh = notch ? H - 130 : H - 100;
    L.y0 = L.top + (notch ? 65 : 50);
    L.w = (W - 60 - 22) / 3;
    L.h = std::min((L.hh - 110) / 6, L.w);
    return L;
}

LevelSelect::Box LevelSelect::slotBox(int d, int slot) const {
    const Layout L = layout();
    const double ww = W - 60;
    // The trophies page's own buttons stand ten pages to the left: never seen, never touched.
    const double x0 = 30 - iii + (d < 0 ? -10 * W : d * W);
    const double colL = x0 + ww / 6 - L.w / 2, colR = x0 + 5 * ww / 6 + L.w / 2, mid = x0 + ww / 2;
    if (slot >= 18) {
        double cy = L.y0 + 13 * L.hh / 14;
        return slot == 18 ? Box{colL, cy - L.h / 2, mid - 4.125, cy + L.h / 2}
                          : Box{mid + 4.125, cy - L.h / 2, colR, cy + L.h / 2};
    }
    // Centres sit at odd fractions, sixths across and fourteenths down. Slot 7 is column 1, row 2
    // by integer division, so it lands at 3/6 of the width and 5/14 of the height.
    double cx = x0 + ww * (1 + 2 * (slot % 3)) / 6, cy = L.y0 + L.hh * (1 + 2 * (slot / 3)) / 14;
    return {cx - L.w / 2, cy - L.h / 2, cx + L.w / 2, cy + L.h / 2};
}

LevelSelect::Box LevelSelect::wideBox() const {
    const Layout L = layout();
    const double ww = W - 60, x0 = 30 - iii - W;
    // Uses the plain 50 and 100 margins even with a notch, so there it stands lower than the arrow
    // row: at a view height of 800, 700 below the top against about 687.
    const double cy = L.top + 50 + 13 * (g->view.h - 100) / 14;
    return {x0 + ww / 6 - L.w / 2, cy - L.h / 2, x0 + 5 * ww / 6 + L.w / 2, cy + L.h / 2};
}

void LevelSelect::lateStep() {
    Game& G = *g;
    const Layout L = layout();
    const double ww = W - 60;
    for (int i = 0; i < 18; ++i) {
        xx[std::size_t(i)] = ww * (1 + 2 * (i % 3)) / 6;
        yy[std::size_t(i)] = L.hh * (1 + 2 * (i / 3)) / 14;
    }
    int k = pageAt(iii, -0.5, -1.5);
    if (k >= 0) scrollPal_ = k;
    for (int d = -1; d <= 3; ++d) stepPage(d);
    setPalette(pagePalette(scrollPal_));
    G.background = grey;
    Box wide = wideBox();
    press_wide(*this, wide.l, wide.t, wide.r, wide.b);
}

void LevelSelect::draw() const {
    Game& G = *g;
    const Layout L = layout();
    for (int d = -1; d <= 3; ++d) drawPage(d, L);
    drawTrophiesPage(L);
    Canvas& c = G.canvas();
    if (zone >= 0 && settled()) c.fillRect(G.view.x - W, L.top, -iii - 1, L.bottom, grey);
    if (moveon == 1) c.fillRect((zone + 1) * W - iii, L.top, 11 * W - iii, L.bottom, grey);
    drawTitleAndDots(L);
}

void LevelSelect::stepPage(int d) {
    const double locked = globals(*g).lockedhole;
    for (int i = 0; i < 18; ++i) {
        Box b = slotBox(d, i);
        if (i + 1 + 18 * d < locked)
            press_hole(*this, b.l, b.t, b.r, b.b, i);
        else
            press_locked(*this, b.l, b.t, b.r, b.b, i);
    }
    for (int slot = 18; slot <= 19; ++slot) {
        Box b = slotBox(d, slot);
        press_hole(*this, b.l, b.t, b.r, b.b, slot);
    }
    pageRaise_[std::size_t(d + 1)] = raise;
}

void LevelSelect::drawPage(int d, const Layout& L) const {
    Game& G = *g;
    Canvas& c = G.canvas();
    const Fonts* f = gameFonts(G);
    const Palette& pal = d < 0 ? pagePalette(scrollPal_) : pagePalette(d);
    const std::array<double, 20>& up = pageRaise_[std::size_t(d + 1)];
    c.fillRect(d * W - iii, L.top, d * W - iii + W, L.bottom, pal.grey);
    const double locked = globals(G).lockedhole;
    const Controller* ctl = controllerOf(G);
    for (int i = 0; i < 18; ++i) {
        std::size_t s = std::size_t(i);
        Box b = slotBox(d, i);
        double cx = b.cx(), cy = b.cy();
        int n = i + 1 + 18 * d;
        if (n < locked) {
            drawHoleButton(c, pal, b.l, b.t, b.r, b.b, up[s]);
            if (f) {
                double lift = 3 - up[s];
                c.drawText(f->BFONT, cx, cy - 4 + lift, numberText(n), HAlign::Center, VAlign::Middle,
                           pal.black);
                int index = i + 18 * d;
                double par = ctl && index >= 0 ? ctl->p[std::size_t(index)] : 0;
                c.drawText(f->GFONT, cx, cy + 7 + lift, "PAR:" + numberText(par), HAlign::Center,
                           VAlign::Middle, pal.black);
            }
        } else {
            draw_rr(c, b.l, b.t + 3, b.r, b.b + 3, pal.lite);
            if (f) c.drawText(f->BFONT, cx, cy + 4, "a", HAlign::Center, VAlign::Middle, pal.grey);
        }
    }
    const Sprite& arrow = G.sprite("spr_arrow"_sprite);
    for (int slot = 18; slot <= 19; ++slot) {
        Box b = slotBox(d, slot);
        drawHoleButton(c, pal, b.l, b.t, b.r, b.b, up[std::size_t(slot)]);
        c.drawSprite(arrow, 0, b.cx(), b.cy() + 3 - up[std::size_t(slot)], slot == 18 ? -1 : 1, 1, 0,
                     pal.black);
    }
    Rgba marker = ctl ? ctl->white : pal.white;
    c.drawSprite(G.sprite("spr_bigcircles2"_sprite), 0, G.mouseX(), G.mouseY(), 1, 1, 0, marker);
}

void LevelSelect::drawTrophiesPage(const Layout& Lay) const {
    Game& G = *g;
    Canvas& c = G.canvas();
    const Fonts* f = gameFonts(G);
    const Controller* ctl = controllerOf(G);
    const double H = G.view.h, hh = Lay.hh;
    const bool notch = globals(G).iphonex == 1;
    c.fillRect(G.view.x - W, Lay.top, -iii - 1, Lay.bottom, grey);

    Box wide = wideBox();
    const double L = wide.l, R = wide.r;
    drawHoleButton(c, Palette{white, lite, grey, black}, wide.l, wide.t, wide.r, wide.b, scoreraise);
    c.drawSprite(G.sprite("spr_arrow"_sprite), 0, wide.cx(), wide.cy() + 3 - scoreraise, 1, 1, 0, black);

    // Cards: on a tall-notch screen their spacing comes from a slightly taller box than the grid's.
    double hp, gap, gh;
    if (notch) {
        double hh2 = H - 115;
        hp = (hh2 - 110) / 6;
        gap = 13 * hh2 / 14 - 11 * hh / 14 - hp;
        gh = 3 * hh / 14 - gap;
    } else {
        hp = (hh - 110) / 6;
        gh = hh / 14 + hp;
        gap = hh / 7 - hp;
    }
    const Sprite& trophy = G.sprite("spr_trophysmall"_sprite);
    const double grades[4] = {globals(G).trophy1, globals(G).trophy2, globals(G).trophy3, globals(G).trophy4};
    for (int k = 0; k < 4; ++k) {
        double T = Lay.y0 + hh / 14 - hp / 2 + k * 3 * hh / 14 + (notch ? gap / 2 : 0);
        c.fillRect(L + 1, T + 2, R - 1, T + gh + 5, black);
        c.fillRect(L, T + 3, R, T + gh + 4, black);
        c.fillRect(L + 1, T + 2, R - 1, T + gh + 2, lite);
        c.fillRect(L, T + 3, R, T + gh + 1, lite);
        c.fillRect(L + 1, T, R - 1, T + gh, white);
        c.fillRect(L, T + 1, R, T + gh - 1, white);
        c.fillRect(L + 3, T + 2, L + 33, T + gh - 2, grey);
        c.fillRect(L + 2, T + 3, L + 34, T + gh - 3, grey);
        c.drawSprite(trophy, 0, L + 18, T + gh / 2 - 2);
        int grade = clampedIndex(grades[k], 4);
        if (grade > 0) c.drawSprite(trophy, grade, L + 18, T + gh / 2 - 2);
        if (!f) continue;
        c.drawText(f->GFONT, L + 40, T + 8, kPageTitle[k], HAlign::Left, VAlign::Middle, black);
        for (int j = 0; j < 18; ++j) {
            double v = ctl ? ctl->r[std::size_t(k * 18 + j)] : 0;
            double tx = L + 40 + (j % 6) * (R - L - 2) / 8;
            double ty = T + 18 + (gh - 25) * (j / 6) / 2;
            c.drawText(f->GFONT, tx, ty, strokeText(v), HAlign::Left, VAlign::Middle, black);
        }
    }
}

void LevelSelect::drawTitleAndDots(const Layout& L) const {
    Game& G = *g;
    Canvas& c = G.canvas();
    const Fonts* f = gameFonts(G);
    const double ia = globals(G).iphonexa;
    if (f) {
        std::string title = zone < 0 ? "TROPHIES" : kPageTitle[clampedIndex(zone, 4)];
        double ty = zone < 0 ? L.y0 - 16 + (globals(G).iphonex == 1 ? 2 : 0) : L.y0 - 16 + ia / 3;
        c.drawText(f->BFONT, W / 2, ty + 3, title, HAlign::Center, VAlign::Middle, black);
        c.drawText(f->BFONT, W / 2, ty, title, HAlign::Center, VAlign::Middle, white);
    }
    const Sprite& dots = G.sprite("spr_scroll"_sprite);
    const double dy = L.bottom - 35 - ia / 3 + aa;
    for (int d = -1; d <= 3; ++d) {
        bool current = d == zone;
        int dot = (d < 0 ? 3 : 1) - (current ? 1 : 0);
        double dx = W / 2 + 10 * d - 10;
        c.drawSilhouette(dots, dot, dx, dy + 3, 1, 1, 0, black);
        c.drawSprite(dots, dot, dx, dy, 1, 1, 0, current ? white : lite);
    }
}

void LevelSelect::guiStep() {
    Game& G = *g;
    const double ia = globals(G).iphonexa;
    int e = pageAt(iii, -0.9, -1.1);
    if (e >= 0) exitPal_ = e;
    int p = pageAt(iii, -0.1, -1.9);
    if (p >= 0) signPal_ = p;

    const double mx = G.mouseX(), myTop = G.mouseY() - G.view.y;
    const bool inStrip = myTop >= 0 && myTop <= 40 + ia;
    if (G.mousePressed() && inStrip && mx > 170 && mx < 200) {
        G.cues().play("Nextlevel"_cue, false, 10);
        G.gotoRoom(kRoomTitlescreen);
    }
    if (G.options().platform == "android" && G.mousePressed() && inStrip && mx > 0 && mx < 30) {
        if (G.games().signedIn())
            G.games().signOut();
        else
            G.games().signIn();
        G.cues().play("Menupress"_cue, false, 10);
    }
}

void LevelSelect::drawGui() const {
    Game& G = *g;
    Canvas& c = G.canvas();
    const double gw = G.gui.width, gh = G.gui.height;
    const double s = std::min(gw, gh) / 200;
    const double by = 20 * s - aa + globals(G).iphonexa * s;
    const Sprite& exit = G.sprite("spr_exitsmall"_sprite);
    c.drawSilhouette(exit, 0, gw - 15 * s, by + 3 * s, s, s, 0, pagePalette(exitPal_).black);
    c.drawSprite(exit, 0, gw - 15 * s, by, s, s, 0, pagePalette(exitPal_).lite);
    if (G.options().platform == "android") {
        const Sprite& play = G.sprite("spr_playsmall"_sprite);
        c.drawSilhouette(play, 0, 15 * s, by + 3 * s, s, s, 0, pagePalette(signPal_).black);
        c.drawSprite(play, 0, 15 * s, by, s, s, 0, pagePalette(signPal_).lite);
    }
}

void LevelSelect::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("zone", zone);
    v.field("iii", iii);
    v.field("push", std::span<double>(push));
    v.field("raise", std::span<double>(raise));
    v.field("xx", std::span<double>(xx));
    v.field("yy", std::span<double>(yy));
    v.field("aaa", aaa);
    v.field("goto", goto_);
    v.field("moveon", moveon);
    v.field("scorepush", scorepush);
    v.field("scoreraise", scoreraise);
    v.field("aa", aa);
    // Colours are listed as "#RRGGBB"; a listing that writes one back sets it.
    auto colour = [&v](const char* name, Rgba& c) {
        // The hash, six digits and the terminator fill the buffer exactly.
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", redOf(c), greenOf(c), blueOf(c));
        std::string t = buf, before = t;
        v.field(name, t);
        Rgba parsed;
        if (t != before && t.size() == 7 && parseColour(t, parsed)) c = parsed;
    };
    colour("white", white);
    colour("lite", lite);
    colour("grey", grey);
    colour("black", black);
}

}  // namespace wp
