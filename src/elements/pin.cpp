#include "elements/pin.h"

#include "core/path_probes.h"
#include "elements/gate1.h"
#include "elements/piece_art.h"
#include "platform/draw/canvas.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Pin);

namespace {

constexpr int kFlashFrames = 5;
constexpr double kShadowBelow = 2;  // its shadow lies on the ground in front of its foot

// The foot: an ellipse 7 wide and 5 high about the pin's position.
std::shared_ptr<const MaskBits> footprint() {
    static const std::shared_ptr<const MaskBits> foot = [] {
        Image img(7, 5);
        static const char* rows[5] = {".xxxxx.", "xxxxxxx", "xxxxxxx", "xxxxxxx", ".xxxxx."};
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 7; ++i) img.at(i, j) = rows[j][i] == 'x' ? 0xFFFFFFFFu : 0;
        return MaskBits::fromImage(img, 3.5, 2.5);
    }();
    return foot;
}

}  // namespace

void hitPins(const PathProbes& p) {
    if (p.pin) strikePin(*p.pin);
}

void Pin::holeRestart() { replaceAtStart(*this); }

void Pin::create() {
    sprite = &g->sprite("spr_bowlingpin"_sprite);
    frame_speed = 0;
    shape = footprint();
    // Pins lower on the screen get a smaller depth and are drawn over those behind them.
    depth = -y;
}

void strikePin(Pin& pin) {
    pin.whiten = 1;
    // Each touch sets the countdown back to 5, so a pin that keeps being touched stays white and
    // in place.
    pin.timers[0] = kFlashFrames;
    pin.g->cues().play("bowling"_cue, false, 10);
}

void Pin::timer(int n) {
    if (n != 0) return;
    whiten = 0;
    x += kOffCourseX;
}

void Pin::draw() const {
    if (x != xstart || !sprite) return;
    Canvas& c = g->canvas();
    if (whiten == 1) {
        drawFlash(c, *sprite, frame, x, y);
        return;
    }
    c.drawSilhouette(*sprite, frame, x, y + kShadowBelow, 1, -0.5, 0, groundShadow(pieceZone(*g)));
    c.drawSprite(*sprite, frame, x, y);
}

void Pin::fields(FieldVisitor& v) {
    Walls::fields(v);
    v.field("whiten", whiten);
}

}  // namespace wp
