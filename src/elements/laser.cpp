#include "elements/laser.h"

#include <cmath>

#include "core/ball.h"
#include "core/path_probes.h"
#include "effects/spark.h"
#include "elements/hole_rules.h"
#include "elements/out_of_strokes.h"
#include "platform/draw/canvas.h"
#include "platform/fields.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Laser);

namespace {

constexpr double kPhasePerFrame = 0.5;
constexpr double kEase = 0.1;
constexpr double kDrawn = 0.1;   // brightness from which the beam shows
// From full brightness a beam going dark still kills for 8 frames (0.9^8 = 0.43, 0.9^9 = 0.39);
// from nothing it takes 5 lit frames to kill (1 - 0.9^5 = 0.41).
constexpr double kLethal = 0.4;  // and from which it kills
constexpr double kSweepTop = 0, kSweepBottom = 205;
constexpr double kSilentLength = 15;  // short beams switch without a sound
constexpr double kBoxedLength = 150;  // long beams stand between two emitter boxes
constexpr double kOverTheCourse = -500;
constexpr Rgba kBeam = 0xFF00DB67u, kCore = 0xFFB4F600u;

bool humming(const Cues& m) {
    return m.isPlaying("laserloopmiddle"_cue) || m.isPlaying("laserloopbegin"_cue);
}

// Exactly 90 counts; any other rotation is handled as running right.
bool upright(const Laser& l) { return l.rotation == 90; }

}  // namespace

void Laser::create() {
    Game& game = *g;
    sprite = &game.sprite("spr_laser"_sprite);
    frame_speed = 0;
    depth = kOverTheCourse;
    timers[0] = game.rng.whole(1, 5);
    timers[1] = game.rng.whole(2, 6);
}

bool Laser::lethal() const { return lmp > kLethal; }

// With `upto` 100 the phase takes 200 steps to reach 100 and one more to pass it and wrap: 201
// frames.
int Laser::cycleFrames() const { return int(std::lround(upto / kPhasePerFrame)) + 1; }

// The phase, brightness and `spd` carry on, so the next sweep sets off the way the last one was
// heading.
void Laser::rearm() {
    y = ystart;
    go = 0;
}

void Laser::step() {
    Game& game = *g;
    Cues& mixer = game.cues();
    bool sweeping = holeRules(game).sweepingLaser;
    bool panel = outOfStrokesPanelUp(game);
    if (!sweeping) {
        if (!panel) ms += kPhasePerFrame;
    } else if (go == 1 && !panel) {
        y += spd;
    }
    if (y < kSweepTop || y > kSweepBottom) spd = -spd;
    // The two tests compare the new phase with last frame's `on`, so each sound falls on the frame
    // of the change; updating `on` first would silence both.
    if (length() != kSilentLength) {
        // The hum's opening as the beam goes dark, its tail as it lights.
        if (ms > swtch && on == 1) mixer.play("laserloopbegin"_cue, false, 10);
        if (ms < swtch && on == 0) mixer.play("laserlooptail"_cue, false, 10);
    }
    on = ms > swtch ? 0 : 1;
    // Wraps after `on` is set: with `upto` above `swtch`, the wrapping frame still counts as dark
    // and the beam lights on the next.
    if (ms > upto) ms = 0;
    lmp += (on - lmp) * kEase;
    const Ball* b = game.first<Ball>();
    // A latch: `go` stays 1 when the ball stops again, until rearm() clears it.
    if (b && (b->hspd != 0 || b->vspd != 0)) {
        if (sweeping && !humming(mixer) && go == 0) mixer.play("laserloopbegin"_cue, false, 10);
        go = 1;
    }
    if (sweeping) {
        if (go == 1 && !humming(mixer)) mixer.play("laserloopmiddle"_cue, false, 10);
        if (go == 0) {
            mixer.stop("laserloopbegin"_cue);
            mixer.stop("laserloopmiddle"_cue);
        }
    }
}

void Laser::timer(int n) {
    Game& game = *g;
    if (n == 0) {
        width = game.rng.real(2, 6);
        width1 = game.rng.real(0, 3);
        timers[0] = game.rng.whole(2, 5);
    } else if (n == 1) {
        if (lmp > kDrawn) {
            // From one end, flying back over the beam.
            bool far = game.rng.whole(0, 1) == 1;
            double ex = x, ey = y, toward = upright(*this) ? 90 : 0;
            if (far) {
                if (upright(*this))
                    ey -= length();
                else
                    ex += length();
                toward += 180;
            }
            Spark* s = game.create<Spark>(ex, ey);
            s->dir = toward + game.rng.real(-90, 90);
        }
        // Re-armed in the dark too, or the sparks would not come back when the beam lights.
        timers[1] = game.rng.whole(3, 5);
    }
}

void Laser::draw() const {
    if (lmp <= kDrawn) return;
    Canvas& c = g->canvas();
    double len = length();
    auto bar = [&](double w, Rgba colour) {
        double half = w * lmp / 2;
        if (half <= 0) return;
        if (upright(*this))
            c.fillRect(x + 0.5 - half, y - len, x + 0.5 + half, y, colour);
        else
            c.fillRect(x, y + 0.5 - half, x + len, y + 0.5 + half, colour);
    };
    bar(width, kBeam);
    bar(width1, kCore);
    if (len == kBoxedLength) {
        const Sprite& box = g->sprite("spr_laserbox"_sprite);
        c.drawSprite(box, 0, x, y + 1);
        if (upright(*this))
            c.drawSprite(box, 0, x, y - len + 1);
        else
            c.drawSprite(box, 0, x + len, y + 1);
    }
}

void Laser::fields(FieldVisitor& v) {
    Piece::fields(v);
    v.field("upto", upto);
    v.field("swtch", swtch);
    v.field("ms", ms);
    v.field("on", on);
    v.field("lmp", lmp);
    v.field("go", go);
    v.field("spd", spd);
    v.field("width", width);
    v.field("width1", width1);
}

Laser* litLaserOnPath(const Instance& mover, const PathProbes& p) {
    // The probe's laser gates the search: with none, no other beam is looked for.
    if (!p.laser) return nullptr;
    if (p.laser->lethal()) return p.laser;
    // Another beam further along the same stretch may be lit.
    Laser* lit = nullptr;
    mover.g->each<Laser>([&](Laser* l) {
        if (lit || !l->lethal()) return;
        PlacedMask m;
        PlacedMask::Box box;
        if (l->placedWithBox(m, box) && m.crossesSegment(p.lx, p.ly, p.lx + p.dx, p.ly + p.dy)) lit = l;
    });
    return lit;
}

}  // namespace wp
