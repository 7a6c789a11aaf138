#include "frontend/hand.h"

#include <algorithm>

#include "core/course.h"
#include "core/play_state.h"
#include "frontend/levelselect.h"
#include "platform/draw/canvas.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Hand);

Hand* ensureHand(Game& g) {
    if (Hand* h = g.first<Hand>()) return h;
    return g.create<Hand>(0, 0);
}

void Hand::create() {
    const std::string& platform = g->options().platform;
    visible = platform != "android" && platform != "ios";
    depth = -1000000;  // over every other GUI drawing
}

void Hand::release() { timers[0] = 1; }

void Hand::timer(int n) {
    if (n != 0) return;
    xscalespd = 0.3;
    yscalespd = -0.3;
}

void Hand::step() { wobble(); }

int Hand::framePair() const {
    Game& G = *g;
    // A lifted pyramid turns the hole to night, whatever the zone.
    if (pyramidLifted(G)) return 8;
    if (G.room() == kRoomMenu) {
        // While the menu scrolls, the pair follows iii and changes halfway between pages, so it
        // matches the page filling most of the screen.
        if (LevelSelect* ls = G.first<LevelSelect>()) {
            const double W = LevelSelect::W, iii = ls->iii;
            if (iii > 0.5 * W && iii <= 1.5 * W) return 2;
            if (iii > 1.5 * W && iii <= 2.5 * W) return 4;
            if (iii > 2.5 * W && iii <= 3.5 * W) return 6;
            return 0;
        }
    }
    switch (zoneOf(G.room())) {
        case 2:
            return 2;
        case 3:
            return 4;
        case 4:
            return 6;
        default:
            return 0;
    }
}

void Hand::drawGui() const {
    Game& G = *g;
    // Outside the window the system pointer shows instead.
    if (G.room() == kRoomHole100 || !G.pointerInside()) return;
    const double s = std::min(G.gui.width, G.gui.height) / 200;
    double hx = (G.mouseX() - G.view.x) * s, hy = (G.mouseY() - G.view.y) * s;
    int pose = framePair();
    if (G.mouseHeld()) {
        pose += 1;
        hx += s * s;
    }
    G.canvas().drawSprite(G.sprite("spr_hand"_sprite), pose, hx, hy, xscale * s, yscale * s);
    G.pointerDrawn = true;
}

void Hand::fields(FieldVisitor& v) {
    Instance::fields(v);
    squashFields(v);
}

}  // namespace wp
