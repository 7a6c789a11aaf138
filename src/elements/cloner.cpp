#include "elements/cloner.h"

#include <cmath>
#include <numbers>

#include "core/ball.h"
#include "core/clone.h"
#include "core/path_probes.h"
#include "elements/clonesparks.h"
#include "elements/hole_rules.h"
#include "platform/draw/canvas.h"
#include "platform/fields.h"
#include "platform/fmath.h"
#include "platform/game.h"
#include "platform/levels/link_rules.h"

namespace wp {

WP_REGISTER_KIND(Cloner);
WP_REGISTER_KIND(Clonee);

namespace {

const bool links = levels::declareLink(Cloner::kind(), "cex", "clonee", levels::kRequired);

constexpr double kFace = 5;             // the face lies this far from the centre
constexpr double kFrameStep = 2.0 / 9;  // animation frames a frame
constexpr double kFade = 0.9, kDark = 0.05;
constexpr double kLit = 0.5;  // a face still this bright was touched in the last few frames
constexpr double kSparkFront = 15;
constexpr double kDeg = std::numbers::pi / 180;

// The signed turn (-180..180] from angle a to angle b.
double turnBetween(double a, double b) {
    // The remainder keeps the sign of b - a, so both ends need folding: from 350 to 10 gives -340,
    // which becomes 20.
    double d = std::fmod(b - a, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

}  // namespace

void ClonePad::create() {
    sprite = &g->sprite(entrance() ? "spr_cloneanimreverse"_sprite : "spr_cloneanim"_sprite);
    frame_speed = 0;
}

void ClonePad::roomStart() {
    depth = -ystart;
    mask = &g->sprite(quarter() % 2 == 1 ? "spr_clonerside"_sprite : "spr_plaincloner"_sprite);
}

// Adding 4 and taking the remainder again brings negative turns into range: -90 rounds to -1 and
// ends as 3, the same as 270.
int ClonePad::quarter() const { return ((int(std::lround(rotation / 90)) % 4) + 4) % 4; }

double ClonePad::faceDir() const {
    static const double dirs[4] = {270, 0, 90, 180};
    return dirs[quarter()];
}

void ClonePad::offsetsOf(double px, double py, double& hori, double& vert) const {
    double dx = px - x, dy = py - y;
    switch (quarter()) {
        case 0:
            hori = dx, vert = dy;
            break;
        case 1:
            hori = -dy, vert = dx;
            break;
        case 2:
            hori = -dx, vert = -dy;
            break;
        default:
            hori = dy, vert = -dx;
            break;
    }
}

// The inverse of offsetsOf for the same pad, so the two switches must change together. A ball at
// hori 3, vert 7 of an entrance comes out at (107, 77) when the exit stands at (100, 80) with
// rotation 90.
void ClonePad::pointAt(double hori, double vert, double& px, double& py) const {
    switch (quarter()) {
        case 0:
            px = x + hori, py = y + vert;
            break;
        case 1:
            px = x + vert, py = y - hori;
            break;
        case 2:
            px = x - hori, py = y - vert;
            break;
        default:
            px = x - vert, py = y + hori;
            break;
    }
}

bool ClonePad::touchedSpent() {
    // Read before h is set, since the touch relights the face. From 1 it takes seven fades to drop
    // below kLit (0.9^7 is about 0.48), so a ball resting on the pad does not repeat the sound
    // every frame.
    bool sounds = h < kLit;
    if (sounds) g->cues().play("clonefailed"_cue, false, 10);
    h = 1;
    return sounds;
}

void ClonePad::bounceSparks(const Instance& ball) {
    Game& game = *g;
    double fx = ball.x, fy = ball.y;
    switch (quarter()) {
        case 0:
            fy = y + kFace;
            break;
        case 1:
            fx = x + kFace;
            break;
        case 2:
            fy = y - kFace;
            break;
        default:
            fx = x - kFace;
            break;
    }
    // The bound is drawn anew at each test: the first four passes always run and a seventh never
    // does, so 4 to 6 sparks come out.
    for (int i = 0; i < game.rng.real(4, 6); ++i) {
        auto* s = game.create<Clonespark>(fx, fy);
        s->spd = game.rng.real(1, 2);
        s->dir = faceDir() + game.rng.real(-70, 70);
        s->depth = ball.depth - kSparkFront;
        if (entrance()) s->sprite = &game.sprite("spr_spark2"_sprite);
    }
}

void ClonePad::faceSparks(double lo, double hi, bool inflow) {
    Game& game = *g;
    double s = game.rng.whole(0, 1) == 0 ? -1 : 1;
    for (int i = 0; i < game.rng.real(lo, hi); ++i) {
        s = -s;
        double d = game.rng.real(0, 10) * s;
        double px = x, py = y;
        switch (quarter()) {
            case 0:
                px = x + d, py = y + kFace;
                break;
            case 1:
                px = x + kFace, py = y + d;
                break;
            case 2:
                px = x + d, py = y - kFace;
                break;
            default:
                px = x - kFace, py = y + d;
                break;
        }
        double bearing = fm::pointDirection(x, y, px, py);
        double dir = faceDir() + 0.4 * turnBetween(faceDir(), bearing);
        double spd = game.rng.real(1, 2);
        if (inflow) {
            auto* k = game.create<Clonespark2>(px, py);
            k->spd = spd;
            k->dir = dir;
        } else {
            auto* k = game.create<Clonespark>(px, py);
            k->spd = spd;
            k->dir = dir;
        }
    }
}

void ClonePad::draw() const {
    Game& game = *g;
    Canvas& c = game.canvas();
    const Sprite& body =
        expired == 1 ? game.sprite("spr_plaincloner"_sprite)
                     : game.sprite(entrance() ? "spr_cloneanimreverse"_sprite : "spr_cloneanim"_sprite);
    c.drawSprite(body, drawnIi, x, y, 1, 1, rotation);
    if (drawnH > 0) {
        double fx = x + kFace * fm::cos(faceDir() * kDeg), fy = y - kFace * fm::sin(faceDir() * kDeg);
        const Sprite& flash = game.sprite(entrance() ? "spr_clonerflash2"_sprite : "spr_clonerflash"_sprite);
        c.drawSprite(flash, 0, std::round(fx), std::round(fy), 1, drawnH, rotation);
    }
}

void ClonePad::lateStep() {
    drawnH = h, drawnIi = ii;
    h *= kFade;
    if (h < kDark) h = 0;
    ii += kFrameStep;
    if (expired == 1) return;
    int k = int(std::lround(std::fmod(ii, 6.0)));
    int target = entrance() ? 1 : 0;
    if (k != target) {
        hang = 1;
    } else if (hang == 1) {
        hang = 0;
        faceSparks(0, 4, entrance());
    }
}

void ClonePad::drawDarkLook() const {
    Game& game = *g;
    Canvas& c = game.canvas();
    if (expired == 1) c.drawSprite(game.sprite("spr_plainclonerd"_sprite), ii, x, y, 1, 1, rotation);
    double fx = x + kFace * fm::cos(faceDir() * kDeg), fy = y - kFace * fm::sin(faceDir() * kDeg);
    const Sprite& flash = game.sprite(entrance() ? "spr_clonerflashd2"_sprite : "spr_clonerflashd"_sprite);
    c.drawSprite(flash, 0, std::round(fx), std::round(fy), 1, h, rotation);
}

void ClonePad::fields(FieldVisitor& v) {
    Walls::fields(v);
    v.field("expired", expired);
    v.field("h", h);
    v.field("ii", ii);
    v.field("hang", hang);
}

void Cloner::fields(FieldVisitor& v) {
    ClonePad::fields(v);
    v.field("cex", cex);
}

void rearmPads(Game& g) {
    g.each<ClonePad>([](ClonePad* p) { p->expired = 0; });
}

void ballTouchesPads(Ball& ball, const PathProbes& p) {
    Game& g = *ball.g;
    if (Cloner* k = p.cloner) {
        Clonee* exit = g.get<Clonee>(k->cex);
        if (k->expired == 0 && exit) {
            double hori = 0, vert = 0, cx = 0, cy = 0;
            k->offsetsOf(ball.x, ball.y, hori, vert);
            exit->pointAt(hori, vert, cx, cy);
            Clone* clone = g.create<Clone>(cx + holeRules(g).cloneNudgeX, cy);
            g.cues().play("clonecreate"_cue, false, 10);
            // The speeds are copied as they are, not turned with the pads: a ball moving right
            // gives a clone moving right, whichever way the exit faces.
            clone->hspd = ball.hspd;
            clone->vspd = ball.vspd;
            clone->h_dir = ball.h_dir;
            clone->v_dir = ball.v_dir;
            k->expired = 1;
            k->h = 1;
            k->bounceSparks(ball);
            exit->faceSparks(4, 7, false);
            exit->expired = 1;
            exit->h = 1;
        } else {
            if (k->h < kLit) k->bounceSparks(ball);
            k->touchedSpent();
        }
    }
    // When the same path also meets the exit just used, its h is already 1, so this adds neither
    // bounce sparks nor the failed sound to the new clone's.
    if (Clonee* x = p.clonee) {
        if (x->h < kLit) x->bounceSparks(ball);
        x->touchedSpent();
    }
}

void cloneTouchesPads(const PathProbes& p) {
    if (p.clonee) p.clonee->touchedSpent();
    if (p.cloner) p.cloner->touchedSpent();
}

}  // namespace wp
