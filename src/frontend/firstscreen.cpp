#include "frontend/firstscreen.h"

#include "core/controller.h"
#include "frontend/hand.h"
#include "platform/draw/canvas.h"
#include "platform/draw/font.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Firstscreen);

std::string Firstscreen::text(bool handVisible) {
    static const char* const kDesktop[] = {
        "USE THE MOUSE",       "TO CLICK AND DRAG ", "FROM ANYWHERE ", "ON THE SCREEN.",
        "USE THE ARROW KEYS ", "TO NAVIGATE ",       "THE LEVELS",     "ENJOY!"};
    static const char* const kPhone[] = {
        "TAP AND DRAG ",    "FROM ANYWHERE ",  "ON THE SCREEN.", "PRESS PAUSE THEN",
        "THE CROSS BUTTON", "TO SKIP A LEVEL", "ENJOY!"};
    const char* const* lines = handVisible ? kDesktop : kPhone;
    int n = handVisible ? 8 : 7;
    // One blank line between lines, two before the last.
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (i > 0) out += i == n - 1 ? "\r\n\r\n\r\n" : "\r\n\r\n";
        out += lines[i];
    }
    return out;
}

void Firstscreen::create() { ensureHand(*g); }

void Firstscreen::press() {
    moveon = 1;
    g->cues().play("Nextlevel"_cue, false, 10);
}

void Firstscreen::step() {
    if (moveon != 1) return;
    Controller* c = controllerOf(*g);
    if (!c) return;
    // Closes a tenth of the gap to 400 each step, so 199 is passed quickly instead of being crept
    // up on. From 0, vx is about 187 after six steps and 209 after seven, when the room changes.
    c->vx += (400 - c->vx) * 0.1;
    if (c->vx > 199) g->nextRoom();
}

void Firstscreen::draw() const {
    const Fonts* f = gameFonts(*g);
    if (!f) return;
    Hand* h = g->first<Hand>();
    g->canvas().drawText(f->GFONT, 100, 100, text(h && h->visible), HAlign::Center, VAlign::Middle,
                         kFrontTextColour);
}

void Firstscreen::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("moveon", moveon);
}

}  // namespace wp
