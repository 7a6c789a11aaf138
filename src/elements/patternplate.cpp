#include "elements/patternplate.h"

#include "core/ball.h"
#include "elements/floor_depth.h"
#include "elements/patternhandler.h"
#include "platform/draw/canvas.h"
#include "platform/fields.h"
#include "platform/game.h"
#include "platform/levels/link_rules.h"

namespace wp {

WP_REGISTER_KIND(Patternplate);

namespace {

constexpr double kHeld = 270;
constexpr double kOnTheFloor = kFloorDepth - 2;  // with the pressure plates
// The ring of lamps a pressed plate shows, as the pressure plates' eight.
constexpr int kLampAt[8][2] = {{7, -7}, {0, -7}, {-7, -7}, {-7, 0}, {-7, 7}, {0, 7}, {7, 7}, {7, 0}};
// The sequence as the ball's plates, one step for each value of `pln`.
constexpr int kSequence[4] = {1, 2, 4, 1};

// The ball names the hole's four pattern plates.
const bool links = [] {
    for (const char* f : {"pl1", "pl2", "pl3", "pl4"}) levels::declareLink(Ball::kind(), f, "patternplate");
    return true;
}();

}  // namespace

Patternplate* patternPlate(const Game& g, const Ball& b, int k) {
    const InstanceId* links[4] = {&b.pl1, &b.pl2, &b.pl3, &b.pl4};
    return k >= 1 && k <= 4 ? g.get<Patternplate>(*links[k - 1]) : nullptr;
}

const CueName& patternNote(int k) {
    switch (k) {
        case 1:
            return "note1"_cue;
        case 2:
            return "note2"_cue;
        default:
            return "note4"_cue;
    }
}

void Patternplate::create() {
    sprite = &g->sprite("spr_patternplate"_sprite);
    frame_speed = 0;
    depth = kOnTheFloor;
}

void Patternplate::lateStep() {
    frame = down() ? 1 : 0;
    holdTimer();
}

void Patternplate::holdTimer() { timer = down() ? kHeld : 0; }

void Patternplate::draw() const {
    Game& game = *g;
    Canvas& c = game.canvas();
    if (sprite) c.drawSprite(*sprite, frame, x, y);
    if (!down()) return;
    const Sprite& lamp = game.sprite("spr_platering"_sprite);
    for (const auto& at : kLampAt) c.drawSprite(lamp, 0, x + at[0], y + at[1]);
}

void Patternplate::drawDarkLook() const {
    g->canvas().drawSprite(g->sprite("spr_platedarkness"_sprite), down() ? 1 : 0, x, y);
}

void Patternplate::holeRestart() { pressed = 0; }

void Patternplate::fields(FieldVisitor& v) {
    Piece::fields(v);
    v.field("pressed", pressed);
    v.field("timer", timer);
    v.field("cloned", cloned);
}

bool pressPatternPlates(Ball& b) {
    Game& g = *b.g;
    if (!g.exists<Patternplate>()) return false;
    PlacedMask ball = b.placedMask();
    if (!ball.mask) return false;
    Patternplate* up = nullptr;
    bool onAny = false;
    g.each<Patternplate>([&](Patternplate* p) {
        PlacedMask pm = p->placedMask();
        if (!pm.mask || !ball.overlaps(pm)) return;
        onAny = true;
        // Just a plate still up counts as input, so resting on a pressed one does nothing. With
        // two up plates under the ball, the first found is judged now and the other on a later
        // frame.
        if (!up && p->pressed == 0) up = p;
    });
    Cues& mixer = g.cues();
    if (up) {
        int k = 4;
        if (b.pln < 4) {
            k = kSequence[int(b.pln)];
            // With `pln` at 2 the ball needs `pl4`. A step whose link names no plate can't be
            // matched, so it loses the ball too.
            if (up != patternPlate(g, b, k)) return true;
            b.pln += 1;
        }
        up->pressed = 1;
        mixer.play("platepush"_cue, false, 10);
        mixer.play(patternNote(k), false, 10);
        return false;
    }
    // The handler presses plates while the ball is off them, so releasing waits for its
    // demonstration to end. The sequence depends on the release: `pl1` is both first and last step
    // and must come up in between to count again.
    if (onAny || patternPlaying(g)) return false;
    g.each<Patternplate>([&](Patternplate* p) {
        if (p->pressed != 1) return;
        p->pressed = 0;
        mixer.play("platerelease"_cue, false, 10);
    });
    return false;
}

}  // namespace wp
