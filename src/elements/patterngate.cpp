#include "elements/patterngate.h"

#include "core/ball.h"
#include "elements/gate1.h"
#include "elements/gate2.h"
#include "elements/piece_art.h"
#include "platform/draw/canvas.h"
#include "platform/fields.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Patterngate);

namespace {

constexpr double kSolved = 4;
constexpr double kBandHeight = 5;  // the standing gate's shadow band
constexpr double kBandBelow = 4;
constexpr Rgba kDarkShadow = 0xFFD05817u;

}  // namespace

void Patterngate::create() {
    sprite = &g->sprite("spr_patterngate"_sprite);
    frame_speed = 0;
    depth = -ystart;
}

void Patterngate::step() { x = open == 1 ? kOffCourseX : xstart; }

void Patterngate::holeRestart() { open = 0; }

void Patterngate::lateStep() {
    Game& game = *g;
    const Ball* b = game.first<Ball>();
    if (b && b->pln == kSolved && open == 0) {
        open = 1;
        game.cues().play("unlockgate"_cue, false, 10);
    }
    drawnIncr = incr;
    incr = gateSink(incr, open == 1);
}

void Patterngate::draw() const {
    if (sprite) drawGateBar(g->canvas(), *sprite, frame, *this, drawnIncr);
}

void Patterngate::drawDarkStrip() const {
    const Sprite& s = g->sprite("spr_gate3"_sprite);
    int h = int(kBandHeight - incr * kBandHeight / kGateHeight);
    drawPartFlat(g->canvas(), s, frame, 0, 0, kPlateGateWidth, h, xstart - kPlateGateLeft,
                 ystart - kBandBelow, kDarkShadow);
}

void Patterngate::drawDarkLook() const {
    drawGateBar(g->canvas(), g->sprite("spr_gate4"_sprite), frame, *this, incr);
}

void Patterngate::fields(FieldVisitor& v) {
    Walls::fields(v);
    v.field("open", open);
    v.field("incr", incr);
}

}  // namespace wp
