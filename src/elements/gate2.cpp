#include "elements/gate2.h"

#include <algorithm>

#include "elements/gate1.h"
#include "elements/hole_rules.h"
#include "elements/piece_art.h"
#include "elements/plate.h"
#include "platform/draw/canvas.h"
#include "platform/fields.h"
#include "platform/game.h"
#include "platform/levels/link_rules.h"

namespace wp {

WP_REGISTER_KIND(Gate2);

namespace {

constexpr double kSinkPerFrame = 2;

const bool links = levels::declareLink(Gate2::kind(), "plate", "plate");

}  // namespace

void Gate2::create() {
    sprite = &g->sprite("spr_plategate"_sprite);
    frame_speed = 0;
    frame = pieceZone(*g) - 1;
    depth = -ystart;
}

Plate* Gate2::heldBy() const {
    const Game& game = *g;
    return holeRules(game).ownPlateGates ? game.get<Plate>(plate) : game.first<Plate>();
}

// Each branch acts only on a change, so a cue sounds once per opening or closing. Having no plate
// counts as not held.
void Gate2::step() {
    Game& game = *g;
    const Plate* p = heldBy();
    bool held = p && p->holdsGates();
    if (held && x != kOffCourseX) {
        game.cues().play("unlockgate"_cue, false, 10);
        open = 1;
        x = kOffCourseX;
    } else if (!held && open == 1) {
        open = 0;
        x = xstart;
        game.cues().play(holeRules(game).ownPlateGates ? "unlockgate"_cue : "lockgate"_cue, false, 10);
    }
}

void Gate2::holeRestart() {
    x = xstart;
    open = 0;
    incr = 0;
}

void drawGateBar(Canvas& c, const Sprite& s, double frame, const Instance& gate, double incr) {
    int h = kGateHeight - int(incr);
    if (h > 0)
        c.drawSpritePart(s, frame, 0, 0, kPlateGateWidth, h, gate.xstart - kPlateGateLeft,
                         gate.ystart - kGateTop + incr);
}

// The clamp shortens the last move: 10 goes to 11 when opening, and 1 to 0 when closing.
double gateSink(double incr, bool open) {
    return std::clamp(incr + (open ? kSinkPerFrame : -kSinkPerFrame), 0.0, double(kGateHeight));
}

void Gate2::lateStep() {
    drawnIncr = incr;
    incr = gateSink(incr, open == 1);
}

void Gate2::draw() const {
    if (sprite) drawGateBar(g->canvas(), *sprite, frame, *this, drawnIncr);
}

void Gate2::drawDarkStrip() const {
    constexpr Rgba kStrip = 0xFFD05817u;
    int h = int(5 - incr * 5 / kGateHeight);
    drawPartFlat(g->canvas(), g->sprite("spr_gate3"_sprite), frame, 0, 0, kPlateGateWidth, h,
                 xstart - kPlateGateLeft, ystart - 4, kStrip);
}

void Gate2::drawDarkLook() const {
    int h = kGateHeight - int(incr);
    if (h > 0)
        g->canvas().drawSpritePart(g->sprite("spr_gate4"_sprite), frame, 0, 0, kPlateGateWidth, h,
                                   xstart - kPlateGateLeft, ystart - kGateTop + incr);
}

void Gate2::fields(FieldVisitor& v) {
    Walls::fields(v);
    v.field("open", open);
    v.field("incr", incr);
    v.field("plate", plate);
}

}  // namespace wp
