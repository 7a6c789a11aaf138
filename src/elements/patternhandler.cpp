#include "elements/patternhandler.h"

#include "core/ball.h"
#include "elements/patternplate.h"
#include "platform/fields.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Patternhandler);

namespace {

constexpr int kFirstNote = 120;
constexpr int kSteps = 4;
// The sequence, as the ball's plates: step k presses plate kSequence[k] and lets the one before up.
constexpr int kSequence[kSteps] = {1, 2, 4, 1};

}  // namespace

bool patternPlaying(const Game& g) {
    const Patternhandler* h = g.first<Patternhandler>();
    return h && h->ready == 0;
}

void Patternhandler::create() { timers[0] = kFirstNote; }

void Patternhandler::timer(int n) {
    Game& game = *g;
    if (n < 0 || n > kSteps) return;
    const Ball* b = game.first<Ball>();
    if (n > 0)
        if (Patternplate* was = b ? patternPlate(game, *b, kSequence[n - 1]) : nullptr) was->pressed = 0;
    if (n == kSteps) {
        ready = 1;
        if (Ball* ball = game.first<Ball>()) ball->allowPutt();
        return;
    }
    if (Patternplate* p = b ? patternPlate(game, *b, kSequence[n]) : nullptr) p->pressed = 1;
    game.cues().play(patternNote(kSequence[n]), false, 10);
    // The next timer is counted down once more in this same pass of the timers: one frame longer
    // keeps the notes `wait` frames apart.
    timers[std::size_t(n + 1)] = int(wait) + 1;
}

void Patternhandler::holeRestart() {
    timers[0] = kFirstNote;
    ready = 0;
}

void Patternhandler::fields(FieldVisitor& v) {
    Piece::fields(v);
    v.field("wait", wait);
    v.field("ready", ready);
}

}  // namespace wp
