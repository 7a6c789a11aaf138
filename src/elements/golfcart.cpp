#include "elements/golfcart.h"

#include <cmath>

#include "elements/hole_rules.h"
#include "elements/out_of_strokes.h"
#include "elements/piece_art.h"
#include "platform/draw/canvas.h"
#include "platform/fmath.h"
#include "platform/game.h"
#include "platform/sprite_generators.h"

namespace wp {

WP_REGISTER_KIND(Golfcart);
WP_REGISTER_KIND(Golfcartstart);

namespace {

constexpr double kLeftEdge = -10, kRightEdge = 210;
constexpr double kPanelEdge = 190;  // beyond it a cart would show on the out-of-strokes panel
constexpr int kShadowSlice = 3;     // the body: its outline, a little lower, is the shadow on the road
constexpr double kLanes[3] = {140, 100, 60};

// ---------------------------------------------------------------- art

// A two-seat golf cart facing right, seen from its side: black tyres, a cream body with a green
// stripe, a green bench, a cream canopy on black posts, a golf bag riding at the back.
enum : int { None, Tyre, Body, Stripe, Seat, Post, Canopy, Bag, Club };
constexpr Rgba kWhite1 = 0xFFFFFF9Bu, kLite1 = 0xFF78FF66u, kGrey1 = 0xFF07B741u, kBlack1 = 0xFF038672u;
const art::Material kMaterials[] = {
    {kBlack1, kGrey1, kBlack1},   // tyre
    {kWhite1, kWhite1, kLite1},   // body
    {kLite1, kWhite1, kGrey1},    // stripe
    {kGrey1, kLite1, kBlack1},    // seat
    {kBlack1, kBlack1, kBlack1},  // post
    {kWhite1, kWhite1, kLite1},   // canopy
    {kWhite1, kLite1, kLite1},    // bag
    {kGrey1, kLite1, kBlack1},    // club heads
};

int cartAt(int x, int y, int z) {
    int ay = std::abs(y);
    if (ay > 3) return None;
    bool wheel = (x >= -7 && x <= -4) || (x >= 4 && x <= 7);
    if (z <= 2 && ay == 3 && wheel && !(z == 0 && (x == -7 || x == -4 || x == 4 || x == 7))) return Tyre;
    if (z >= 2 && z <= 4 && x >= -9 && x <= 9) return z == 3 ? Stripe : Body;
    if (z == 5 && x >= 2 && x <= 8) return Body;                          // the bonnet
    if (z >= 5 && z <= 6 && x >= -6 && x <= 0) return Seat;               // the bench
    if (z >= 5 && z <= 8 && x >= -7 && x <= -6) return Seat;              // its back
    if (z >= 6 && z <= 7 && x == 2 && y <= 0 && y >= -1) return Post;     // steering wheel
    if (z >= 5 && z <= 9 && ay == 3 && (x == -8 || x == 3)) return Post;  // canopy posts
    if (z == 10 && x >= -9 && x <= 4) return Canopy;
    if (z >= 3 && z <= 8 && x >= -11 && x <= -10 && ay <= 1) return Bag;
    if (z == 9 && x >= -11 && x <= -10 && y == 0) return Club;
    return None;
}

constexpr int kW = 24, kH = 9, kOx = 12, kOy = 4;

std::vector<Image> cartSlices() {
    return art::slices(kW, kH, kOx, kOy, kGolfcartSlices, cartAt, kMaterials, kBlack1);
}

const bool generator =
    (registerSpriteGenerator("spr_golfcart",
                             [] { return art::sprite("spr_golfcart", kOx, kOy, cartSlices()); }),
     true);

}  // namespace

void Golfcart::create() {
    Game& game = *g;
    sprite = &game.sprite("spr_golfcart"_sprite);
    frame_speed = 1 / game.rng.real(4, 8);
    a = game.rng.real(0, 360);
    if (x == kRightEdge) backwards = 1;
    // The hit area is the whole cart as it stands on the road, whatever frame it shows.
    if (sprite) shape = art::footprint(sprite->frames, sprite->xorig, sprite->yorig);
    depth = -y;
    bool crowded = false;
    game.each<Golfcart>([&](Golfcart* other) {
        crowded = crowded || (other != this && Game::boxGap(*this, *other) < kGolfcartGap);
    });
    if (crowded) game.destroy(this);
}

void Golfcart::step() {
    if (drivesLeft()) {
        x -= 1;
        if (x < kLeftEdge) g->destroy(this);
    } else {
        x += 1;
        if (x > kRightEdge) g->destroy(this);
    }
}

bool Golfcart::shown() const {
    const Game& game = *g;
    return holeRules(game).cartLanes && sprite && !(outOfStrokesPanelUp(game) && x >= kPanelEdge);
}

void Golfcart::lateStep() {
    if (!shown()) return;
    a += 0.1;
    drawnY = y;
    y += -fm::sin(a) / 7 * (drivesLeft() ? -1 : 1);
    depth = -y;
}

void Golfcart::draw() const {
    if (!shown()) return;
    double dir = drivesLeft() ? -1 : 1;
    double lift = 1 + fm::sin(a / 3) * 0.2;
    double rock = fm::sin(a) * 8;
    Canvas& c = g->canvas();
    double y = drawnY;
    c.drawSilhouette(*sprite, kShadowSlice, x + 2, y + 3 + 2, dir, 1, rock, groundShadow(1));
    for (int i = 0; i < kGolfcartSlices; ++i) c.drawSprite(*sprite, i, x, y + 3 - i * lift, dir, 1, rock);
}

void Golfcart::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("backwards", backwards);
    v.field("backwards2", backwards2);
    v.field("a", a);
}

void Golfcartstart::create() {
    Game& game = *g;
    if (!holeRules(game).cartLanes) return;
    for (double lane : kLanes)
        for (int i = 0; i < 3; ++i) {
            double r = game.rng.real(65, 69);
            Golfcart* cart = game.create<Golfcart>(i * r, lane);
            if (lane == 100 && cart->alive()) cart->backwards2 = 1;
        }
}

}  // namespace wp
