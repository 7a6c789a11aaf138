#include "elements/pyramid.h"

#include <algorithm>
#include <cmath>

#include "core/ball.h"
#include "core/controller.h"
#include "effects/confetti.h"
#include "effects/dust.h"
#include "elements/hole.h"
#include "elements/hole_rules.h"
#include "elements/piece_art.h"
#include "platform/draw/canvas.h"
#include "platform/fields.h"
#include "platform/fmath.h"
#include "platform/game.h"
#include "platform/sprite_generators.h"

namespace wp {

WP_REGISTER_KIND(Pyramid);
WP_REGISTER_KIND(Pyramidfloor);

namespace {

constexpr double kDepth = -3000;             // over everything that stands on the course
constexpr double kDustInFront = kDepth - 1;  // the landing's dust at its foot and sides
constexpr double kFloorDepth = 1000000;      // the first dark hole's floor picture, behind all
constexpr Rgba kDayColour = 0xFFED4029u;
constexpr double kTopOffset = 43;  // the apex, where the last hole's flag rides, above y
constexpr double kFall = 0.2, kMaxFall = 25;
constexpr double kClimb = 0.1, kMaxClimb = -10;
constexpr double kBrakeAbove = -100;  // the footprint's centre passes this on the way up
constexpr int kLiftoffFrames = 60;
constexpr int kLandingFrames = 30, kFinalLandingFrames = 240;
constexpr double kQuakeStep = 0.05, kQuakeEnd = 5;

// ---------------------------------------------------------------- art

// Seen from above and in front: the footprint (181 × 135 pixels, its top 43 rows below the
// apex) cut by the lines from the apex to the front corners into the left face, the front face
// and the right face, in stone courses that shrink toward the top.
constexpr int kW = 181, kFoot = 135, kH = kFoot + int(kTopOffset);
constexpr int kOx = 90, kOy = int(kTopOffset);

Sprite pyramidSprite() {
    constexpr Rgba kOutline = 0xFFA80D21u, kLeft = 0xFFFFF7C5u, kFront = 0xFFFFC750u, kRight = 0xFFF0A040u;
    constexpr Rgba kJoint = 0xFFD0782Fu, kCap = 0xFFFFFFE0u, kDoor = 0xFF50161Au;
    Image img = art::blank(kW, kH);
    const double ax = kOx, ay = 0, by = kH - 1;
    for (int py = 0; py < kH; ++py)
        for (int px = 0; px < kW; ++px) {
            if (py < kOy) {  // above the footprint: only within the lines to its back corners
                double t = double(py) / kOy;
                if (std::abs(px - ax) > t * kOx) continue;
            }
            // Which face: left of the line apex → front-left corner, right of apex → front-right.
            double leftEdge = ax - (py - ay) / (by - ay) * kOx;
            double rightEdge = ax + (py - ay) / (by - ay) * kOx;
            double height;  // 0 at the foot, 1 at the apex
            Rgba c;
            if (px < leftEdge) {
                height = 1 - (ax - px) / kOx;
                c = kLeft;
            } else if (px > rightEdge) {
                height = 1 - (px - ax) / kOx;
                c = kRight;
            } else {
                height = 1 - (py - ay) / (by - ay);
                c = kFront;
            }
            int course = int(height * 16);
            bool joint = int(height * 16 * 8) % 8 == 0;
            if (c == kFront && !joint) {
                // Vertical joints, every 12 pixels, half a stone over in every other course.
                int off = (course % 2) * 6;
                joint = (px + off) % 12 == 0;
            }
            if (joint) c = kJoint;
            if (height > 0.9) c = kCap;
            // A doorway in the middle of the front face.
            if (std::abs(px - ax) <= 7 && py >= kH - 24 && !(std::abs(px - ax) == 7 || py == kH - 24))
                c = kDoor;
            img.at(px, py) = c;
        }
    // The edges where the faces meet, and the outline.
    for (int py = 1; py < kH; ++py) {
        double d = (py - ay) / (by - ay) * kOx;
        art::put(img, int(std::lround(ax - d)), py, kJoint);
        art::put(img, int(std::lround(ax + d)), py, kJoint);
    }
    Image edged = art::blank(kW, kH);
    for (int py = 0; py < kH; ++py)
        for (int px = 0; px < kW; ++px) {
            Rgba c = img.at(px, py);
            if ((c >> 24) == 0) continue;
            bool edge = px == 0 || py == 0 || px == kW - 1 || py == kH - 1 ||
                        (img.at(px - 1, py) >> 24) == 0 || (img.at(px + 1, py) >> 24) == 0 ||
                        (img.at(px, py - 1) >> 24) == 0 || (img.at(px, py + 1) >> 24) == 0;
            edged.at(px, py) = edge ? kOutline : c;
        }
    return art::sprite("spr_pyramid", kOx, kOy, {edged});
}

// The shadow of the footprint on the sand, a little to the right and below.
Sprite shadowSprite() {
    constexpr Rgba kShade = 0x66A80D21u;
    Image img = art::blank(kW + 6, kFoot + 6);
    for (int py = 6; py < img.h; ++py)
        for (int px = 6; px < img.w; ++px) img.at(px, py) = kShade;
    return art::sprite("spr_pyrashadow", kOx, kFoot / 2, {img});
}

// The first dark hole's floor: sandstone flags, by day in the zone's colours and by night in the
// night palette.
Sprite floorSprite() {
    struct Look {
        Rgba stone, joint, speck;
    };
    const Look looks[2] = {{0xFFFFC750u, 0xFFED4029u, 0xFFFFF7C5u}, {0xFF50161Au, 0xFF17050Du, 0xFF6A2222u}};
    std::vector<Image> frames;
    for (const Look& l : looks) {
        Image img(200, 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                int row = y / 20, off = (row % 2) * 10;
                bool joint = y % 20 == 0 || (x + off) % 20 == 0;
                bool speck = (x * 7 + y * 13) % 53 == 0;
                img.at(x, y) = joint ? l.joint : speck ? l.speck : l.stone;
            }
        frames.push_back(std::move(img));
    }
    return art::sprite("spr_pyramidfloor", 0, 0, std::move(frames));
}

const bool generators = [] {
    registerSpriteGenerator("spr_pyramid"_sprite, pyramidSprite);
    registerSpriteGenerator("spr_pyrashadow"_sprite, shadowSprite);
    registerSpriteGenerator("spr_pyramidfloor"_sprite, floorSprite);
    return true;
}();

bool ballSunk(const Game& g) {
    const Ball* b = g.first<Ball>();
    return b && b->inCup();
}

}  // namespace

// ---------------------------------------------------------------- the pyramid

void Pyramid::create() {
    Game& game = *g;
    x = 100;
    y = kRestY;
    sprite = &game.sprite("spr_pyramid"_sprite);
    frame_speed = 0;
    depth = kDepth;
    Controller* c = controllerOf(game);
    if (c && c->restart == 1) {
        grounded = 0;
        y = kHangingY;
        liftoff = 1;
        c->restart = 0;
    } else {
        timers[kTimerLiftoff] = kLiftoffFrames;
    }
    if (holeRules(game).lanternHole) game.create<Pyramidfloor>(0, 0)->night = grounded == 0 ? 1 : 0;
}

void Pyramid::burstDust(double minSpeed, double maxSpeed, bool landing) {
    Game& game = *g;
    double cx = x, cy = y + kDepthOnScreen / 2;
    auto puff = [&](double px, double py, bool front) {
        double size = game.rng.real(3, 8), spd_ = game.rng.real(minSpeed, maxSpeed);
        Dust* d = makeDust(game, px, py, size, spd_, fm::pointDirection(cx, cy, px, py));
        if (landing && front) d->depth = kDustInFront;
    };
    for (int i = 0; i < 36; ++i) puff(x - kHalfWidth + 5 * i, y, false);
    for (int i = 0; i < 36; ++i) puff(x - kHalfWidth + 5 * i, y + kDepthOnScreen, true);
    for (int i = 0; i < 27; ++i) puff(x - kHalfWidth, y + 5 * i, true);
    for (int i = 0; i < 27; ++i) puff(x + kHalfWidth, y + 5 * i, true);
}

void Pyramid::setNight(bool night) {
    Game& game = *g;
    const Controller* c = controllerOf(game);
    game.background = night ? (c ? c->dgrey : nightPalette().grey) : kDayColour;
    if (Pyramidfloor* f = game.first<Pyramidfloor>()) f->night = night ? 1 : 0;
}

void Pyramid::land() {
    Game& game = *g;
    if (Controller* c = controllerOf(game)) c->shake(3);
    grounded = 1;
    bool last = holeRules(game).finalLanding;
    timers[kTimerLanding] = last ? kFinalLandingFrames : kLandingFrames;
    if (last) game.cues().play("victory"_cue, false, 10);
    setNight(false);
    burstDust(3, 6, true);
}

void Pyramid::timer(int n) {
    if (n == kTimerLiftoff) {
        liftoff = 1;
        grounded = 0;
        g->cues().play("pyramidliftoff"_cue, false, 10);
        burstDust(0.5, 3, false);
    } else if (n == kTimerLanding) {
        cleared = 1;
    }
}

void Pyramid::step() {
    Game& game = *g;
    if (ballSunk(game)) {
        spd = grounded == 0 ? std::min(spd + kFall, kMaxFall) : 0;
        y += spd;
        if (y > -125 && y < 26 && !game.cues().isPlaying("pyramidland"_cue))
            game.cues().play("pyramidland"_cue, false, 10);
        if (y >= kRestY) {
            y = kRestY;
            if (grounded == 0) land();
        }
    } else if (liftoff == 1) {
        spd += y + kDepthOnScreen / 2 > kBrakeAbove ? -kClimb : kClimb;
        spd = std::clamp(spd, kMaxClimb, 0.0);
        y += spd;
        setNight(true);
    }
    if (grounded == 1 && earthquake == 1) {
        // 100 frames: the clock's hundredth step lands a hair under 5, its next one ends it.
        eq += kQuakeStep;
        if (eq > kQuakeEnd) {
            eq = 0;
            earthquake = 0;
        } else {
            if (Controller* c = controllerOf(game)) c->shake(1 + (kQuakeEnd - eq) * 0.1);
            for (int i = 0; i < 2; ++i) game.create<Confetti>(x, y - kTopOffset);
        }
    }
}

void Pyramid::draw() const {
    Game& game = *g;
    Canvas& c = game.canvas();
    if (grounded == 1) c.drawSprite(game.sprite("spr_pyrashadow"_sprite), 0, x, y + kDepthOnScreen / 2);
    if (sprite) c.drawSprite(*sprite, 0, x, y);
    if (holeRules(game).finalLanding) {
        const Hole* cup = game.first<Hole>();
        c.drawSprite(game.sprite("spr_wavingflag0"_sprite), cup ? cup->fii : 0, x, y - kTopOffset);
    }
}

void Pyramid::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("spd", spd);
    v.field("grounded", grounded);
    v.field("liftoff", liftoff);
    v.field("cleared", cleared);
    v.field("earthquake", earthquake);
    v.field("eq", eq);
}

// ---------------------------------------------------------------- the floor picture

void Pyramidfloor::create() {
    sprite = &g->sprite("spr_pyramidfloor"_sprite);
    frame_speed = 0;
    depth = kFloorDepth;
}

void Pyramidfloor::draw() const {
    if (sprite) g->canvas().drawSprite(*sprite, night, 0, 0);
}

void Pyramidfloor::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("night", night);
}

}  // namespace wp
