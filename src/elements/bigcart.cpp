#include "elements/bigcart.h"

#include <cmath>
#include <limits>

#include "core/ball.h"
#include "core/path_probes.h"
#include "core/play_state.h"
#include "effects/dust.h"
#include "elements/golfcart.h"
#include "elements/out_of_strokes.h"
#include "elements/piece_art.h"
#include "platform/draw/canvas.h"
#include "platform/fmath.h"
#include "platform/game.h"
#include "platform/sprite_generators.h"

namespace wp {

WP_REGISTER_KIND(Bigcart);
WP_REGISTER_KIND(Bigcart2);

namespace {

constexpr double kReached = 8;     // a route point counts as reached within this of the cart's box
constexpr double kSteer = 0.05;    // the picture turns this share of the way each frame
constexpr double kInFront = -200;  // the dust of a cart's arrival and removal
constexpr int kShadowSlice = 6;    // the body: its outline, a little lower, is the shadow on the road

// ---------------------------------------------------------------- art

// A groundskeeper's cart facing right, 31 long, 15 wide and 21 high: big tyres under mudguards,
// a bonnet with lamps and a bumper, a bench and steering wheel under a striped awning on four
// posts, a cargo bed with two crates.
enum : int { None, Tyre, Hub, Body, Trim, Bumper, Lamp, Seat, Post, Awning, Stripe, Crate };

// Gives the material of one cell, with x forward, y across and z up from the road; the first test
// that fits decides. For example (−10, 6, 2) is Hub and (15, 3, 6) is Lamp.
int bigcartAt(int x, int y, int z) {
    int ay = std::abs(y);
    bool wheel = (x >= -12 && x <= -7) || (x >= 6 && x <= 11);
    bool wheelEnd = x == -12 || x == -7 || x == 6 || x == 11;
    // The end cells of the lowest and highest tyre rows are left out, which rounds the wheel.
    if (z <= 5 && (ay == 5 || ay == 6) && wheel && !((z == 0 || z == 5) && wheelEnd))
        return ay == 6 && z >= 2 && z <= 3 && (x == -10 || x == -9 || x == 8 || x == 9) ? Hub : Tyre;
    if (z >= 4 && z <= 5 && x >= -14 && x <= 14 && ay <= 4) return Body;
    if (z >= 6 && z <= 7 && x >= -14 && x <= 14 && ay <= 6) return z == 7 ? Trim : Body;
    if (z >= 4 && z <= 5 && x == 15 && ay <= 5) return Bumper;
    if (z == 6 && x == 15 && (ay == 3 || ay == 4)) return Lamp;
    if (z >= 8 && z <= 9 && x >= 6 && x <= 14 && ay <= 5) return Body;                   // bonnet
    if (z >= 8 && z <= 10 && x >= -3 && x <= 3 && ay <= 5) return Seat;                  // bench
    if (z >= 8 && z <= 14 && x >= -5 && x <= -4 && ay <= 5) return Seat;                 // its back
    if (z >= 10 && z <= 12 && x == 5 && y >= -2 && y <= -1) return Post;                 // steering column
    if (z == 12 && x == 4 && y >= -3 && y <= 0) return Post;                             // steering wheel
    if (z >= 8 && z <= 10 && x >= -14 && x <= -6 && (ay == 6 || x == -14)) return Trim;  // bed walls
    if (z >= 8 && z <= 10 && x >= -13 && x <= -10 && y >= -4 && y <= -1) return Crate;
    if (z >= 8 && z <= 9 && x >= -9 && x <= -7 && y >= 1 && y <= 4) return Crate;
    if (z >= 8 && z <= 19 && ay == 6 && (x == -5 || x == 5)) return Post;  // awning posts
    // Bands of three cells: x from −7 to −5 is Awning, −4 to −2 Stripe, and so on, ending with
    // Awning at 5 to 7. The valance uses the same sum so that its bands line up.
    if (z == 20 && x >= -7 && x <= 7 && ay <= 7) return ((x + 7) / 3) % 2 == 0 ? Awning : Stripe;
    if (z == 19 && x >= -7 && x <= 7 && ay == 7) return ((x + 7) / 3) % 2 == 0 ? Awning : Stripe;  // valance
    return None;
}

// The origin is the middle cell of an odd-sized picture. The cart reaches from −14 to 15 and 7 to
// each side, which leaves a free border all round.
constexpr int kW = 35, kH = 17, kOx = 17, kOy = 8;

Sprite bigcartSprite(const SpriteName& name, const art::Material* materials, Rgba outline) {
    return art::sprite(name, kOx, kOy,
                       art::slices(kW, kH, kOx, kOy, kBigcartSlices, bigcartAt, materials, outline));
}

// Daylight, in the first zone's colours.
constexpr Rgba kW1 = 0xFFFFFF9Bu, kL1 = 0xFF78FF66u, kG1 = 0xFF07B741u, kK1 = 0xFF038672u;
// The rows keep the enum's order from Tyre on, without one for None; kNight does the same. A new
// material needs its row at the same place in both tables.
const art::Material kDay[] = {
    {kK1, kG1, kK1},  // tyre
    {kG1, kG1, kG1},  // hub
    {kL1, kL1, kG1},  // body
    {kW1, kW1, kL1},  // trim
    {kG1, kG1, kK1},  // bumper
    {kW1, kW1, kW1},  // lamp
    {kG1, kL1, kK1},  // seat
    {kK1, kK1, kK1},  // post
    {kW1, kW1, kL1},  // awning
    {kL1, kL1, kG1},  // stripe
    {kW1, kW1, kL1},  // crate
};
// The dark cart of the last zone's night, its lamps alight.
constexpr Rgba kW4 = 0xFFFFF7C5u, kL4 = 0xFFFFC750u, kG4 = 0xFFED4029u, kK4 = 0xFFA80D21u;
constexpr Rgba kDk = 0xFF50161Au, kNk = 0xFF17050Du, kDw = 0xFFF0B751u;
const art::Material kNight[] = {
    {kNk, kDk, kNk},  // tyre
    {kDk, kDk, kDk},  // hub
    {kG4, kL4, kK4},  // body
    {kDw, kW4, kL4},  // trim
    {kK4, kK4, kNk},  // bumper
    {kW4, kW4, kW4},  // lamp
    {kDk, kK4, kNk},  // seat
    {kNk, kNk, kNk},  // post
    {kW4, kW4, kDw},  // awning
    {kG4, kL4, kK4},  // stripe
    {kDw, kW4, kL4},  // crate
};

// Initialising this constant registers both generators at program start; the pictures are built
// only when a generator is called.
const bool generators = [] {
    registerSpriteGenerator("spr_bigcart"_sprite,
                            [] { return bigcartSprite("spr_bigcart"_sprite, kDay, kK1); });
    registerSpriteGenerator("spr_bigcart2d"_sprite,
                            [] { return bigcartSprite("spr_bigcart2d"_sprite, kNight, kNk); });
    return true;
}();

// ---------------------------------------------------------------- the strike and the reset

double angleTowards(double from, double to) {
    // The shortest signed turn, above −180 and up to 180: from 350 to 10 the remainder −340
    // becomes 20, and from 10 to 350 it is −20.
    double d = std::fmod(to - from, 360);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// Zero when the point lies within the box; a point 3 to the left and 4 above the corner is 5 away.
double gapToPoint(const Instance& i, double px, double py) {
    PlacedMask::Box b = i.bbox();
    double dx = std::max({0.0, b.left - px, px - b.right});
    double dy = std::max({0.0, b.top - py, py - b.bottom});
    return fm::hypot(dx, dy);
}

}  // namespace

bool meetsCart(const Instance& mover, const PathProbes& p) {
    // The results already in p are used first; the overlap tests at (lx, ly) run only when none of
    // them is set.
    if (p.bigcart || p.bigcart2 || p.golfcart) return true;
    const Game& g = *mover.g;
    for (const KindInfo* k : {&Bigcart::kind(), &Bigcart2::kind(), &Golfcart::kind()})
        if (g.overlapAt(&mover, p.lx, p.ly, *k)) return true;
    return false;
}

// ---------------------------------------------------------------- the cart

void RouteCart::create() {
    Game& game = *g;
    sprite = &game.sprite(spriteName());
    frame_speed = 0;
    // startTurn and spriteName are virtual, so they are asked here and not in a constructor, where
    // the derived cart does not exist yet.
    turn = startTurn();
    if (sprite) shape = art::footprint(sprite->frames, sprite->xorig, sprite->yorig);
    depth = -y;
    raiseDust();
}

void RouteCart::startRoute() {
    if (route.size() < 2) return;
    std::vector<double> xy{xstart, ystart};
    // The path must begin where the cart stands. A first route point equal to the start is
    // skipped, since it would add a stretch of zero length.
    bool onFirst = route[0] == xstart && route[1] == ystart;
    xy.insert(xy.end(), route.begin() + (onFirst ? 2 : 0), route.end());
    startPath(std::move(xy), 0);
}

void RouteCart::raiseDust() {
    Game& game = *g;
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            // Each puff lies 4 to 6 units off on both axes. The random numbers are drawn in a
            // fixed order, one statement after another, so the same seed gives the same dust.
            double px = x + sx * 5 * game.rng.real(0.8, 1.2), py = y + sy * 5 * game.rng.real(0.8, 1.2);
            double size = game.rng.real(7, 15);
            double dir = game.rng.real(0, 360);
            makeDust(game, px, py, size, game.rng.real(0, 2) - size / 8, dir)->depth = kInFront;
        }
}

void RouteCart::step() {
    // Starts a cart whose route is set but whose path is not running; a replacement is started by
    // holeRestart instead.
    if (!path.active && !route.empty()) startRoute();
}

void RouteCart::lateStep() {
    Game& game = *g;
    depth = -y;
    a += 0.1;
    Ball* ball = game.first<Ball>();
    bool ballStill = ball && ball->hspd == 0 && ball->vspd == 0;
    if (go == 0 || (gamePaused(game) && ballStill) || outOfStrokesPanelUp(game))
        path.speed = 0;
    else
        path.speed = speedFor(ball ? Game::boxGap(*this, *ball) : std::numeric_limits<double>::infinity());
    std::size_t points = route.size() / 2;
    if (points > 0) {
        std::size_t p = std::size_t(ppoint) % points;
        if (gapToPoint(*this, route[2 * p], route[2 * p + 1]) < kReached) {
            p = (p + 1) % points;
            ppoint = double(p);
        }
        double toward = fm::pointDirection(x, y, route[2 * p], route[2 * p + 1]);
        turn += kSteer * angleTowards(turn, toward);
    }
    if (ball && (ball->hspd != 0 || ball->vspd != 0)) go = 1;
}

void RouteCart::draw() const {
    Game& game = *g;
    if (sprite) {
        double angle = std::round(turn) + fm::sin(a) * 4;
        game.canvas().drawSilhouette(*sprite, kShadowSlice, x + 2, y + 3 + 2, scale_x, 1, angle,
                                     groundShadow(pieceZone(game)));
        drawSlices();
    }
}

void RouteCart::drawSlices() const {
    if (!sprite) return;
    Canvas& c = g->canvas();
    double lift = 1 + fm::sin(a / 3) * 0.15;
    double angle = std::round(turn) + fm::sin(a) * 4;
    for (int i = 0; i < kBigcartSlices; ++i) c.drawSprite(*sprite, i, x, y + 3 - i * lift, scale_x, 1, angle);
}

void RouteCart::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("route", route);
    v.field("ppoint", ppoint);
    v.field("turn", turn);
    v.field("go", go);
    v.field("a", a);
}

// The limits are strict: a gap of exactly 50 gives 0.4 and exactly 100 gives 0.6.
double Bigcart::speedFor(double gap) const { return gap < 50 ? 0.3 : gap < 100 ? 0.4 : 0.6; }

double Bigcart2::speedFor(double gap) const { return gap < 50 ? 0.4 : 0.6; }

void RouteCart::holeRestart() {
    // The dust must come before the replacement, while x and y still tell where the old cart
    // stood.
    raiseDust();
    static_cast<RouteCart*>(replaceAtStart(*this))->startRoute();
}

}  // namespace wp
