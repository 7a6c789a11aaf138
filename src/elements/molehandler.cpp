#include "elements/molehandler.h"

#include "core/ball.h"
#include "elements/mole.h"
#include "elements/out_of_strokes.h"
#include "platform/draw/canvas.h"
#include "platform/game.h"
#include "platform/levels/link_rules.h"

namespace wp {

WP_REGISTER_KIND(Molehandler);

namespace {

constexpr double kBehind = 400;
constexpr double kClear = 10;  // a mole stays down while the ball's box is this near its start
constexpr double kShadowBelow = 5;
constexpr Rgba kShadow = 0xFF56E002u;  // the mole's shadow in the hole
constexpr double kPopSpeed = 0.3;

const bool links = [] {
    for (const char* f : {"first", "second", "third", "fourth", "fifth", "sixth", "seventh"})
        levels::declareLink(Molehandler::kind(), f, "mole", levels::kRequired);
    return true;
}();

// Measured from the mole's start, since a mole that is down waits off the course. With a start at
// (100, 100) the ball's box must reach inside 90 to 110 on both axes.
bool ballNear(const Ball* b, const Mole& m) {
    if (!b) return false;
    PlacedMask::Box box = b->bbox();
    return box.left < m.xstart + kClear && box.right > m.xstart - kClear && box.top < m.ystart + kClear &&
           box.bottom > m.ystart - kClear;
}

}  // namespace

void Molehandler::create() {
    timers[0] = 1;
    depth = kBehind;
}

void Molehandler::timer(int n) {
    if (n == 0) deal();
}

void Molehandler::deal() {
    Game& game = *g;
    // The out-of-strokes panel holds the moles and this timer; no deal falls due while it is up.
    if (outOfStrokesPanelUp(game)) {
        timers[0] = 2;
        return;
    }
    timers[0] = kMoleTurnFrames;
    std::vector<Mole*> moles;
    std::vector<double> before;
    game.each<Mole>([&](Mole* m) {
        moles.push_back(m);
        before.push_back(m->up);
        // Set before the choice is known: a mole dealt up then springs from nothing, while one
        // already up keeps its size.
        if (m->up == 0) {
            m->xscale = 0;
            m->xscalespd = kPopSpeed;
        }
    });
    int row = game.rng.whole(0, 2);
    const InstanceId rows[3] = {first, second, third};
    for (int r = 0; r < 3; ++r)
        if (Mole* m = game.get<Mole>(rows[r])) m->up = r == row ? 1 : 0;
    double chance = row == 2 ? 2.0 / 3 : 0.5;
    for (InstanceId id : {fourth, fifth, sixth, seventh}) {
        // Drawn even when the link finds no mole, so the count of random numbers in a deal stays
        // the same.
        double u = game.rng.unit();
        if (Mole* m = game.get<Mole>(id)) m->up = u < chance ? 1 : 0;
    }
    const Ball* ball = game.first<Ball>();
    bool rose = false, fell = false;
    for (std::size_t i = 0; i < moles.size(); ++i) {
        Mole& m = *moles[i];
        // This takes back a rise; a mole that was already up stays up beside the ball. Back at 0
        // it equals its old state, so the next test plays no sound for it.
        if (m.up != before[i] && ballNear(ball, m)) m.up = 0;
        if (m.hit == 0 && m.up != before[i]) (m.up == 1 ? rose : fell) = true;
    }
    if (rose) game.cues().play("molemove"_cue, false, 10);
    if (fell) game.cues().play("moledown"_cue, false, 10);
}

void Molehandler::draw() const {
    Game& game = *g;
    const Sprite& big = game.sprite("spr_bigmole"_sprite);
    game.each<Mole>([&](Mole* m) {
        if (m->up == 1)
            game.canvas().drawSilhouette(big, 0, m->x, m->y + kShadowBelow, 1, -0.5 * m->xscale, 0, kShadow);
    });
}

void Molehandler::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("first", first);
    v.field("second", second);
    v.field("third", third);
    v.field("fourth", fourth);
    v.field("fifth", fifth);
    v.field("sixth", sixth);
    v.field("seventh", seventh);
}

}  // namespace wp
