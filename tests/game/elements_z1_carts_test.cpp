#include <gtest/gtest.h>

#include <cmath>

#include "effects/dust.h"
#include "elements/bigcart.h"
#include "elements/golfcart.h"
#include "elements_z1_fixture.h"
#include "hud/restartpress.h"
#include "named_fields.h"
#include "platform/sound/mixer.h"

namespace wp {
namespace {

using test::all;
using test::cueStarted;
using test::Z1Room;

// ---------------------------------------------------------------- golf carts

TEST(Z1Golfcarts, a_golfcart_strike_after_three_strokes_sends_the_ball_to_the_tee_with_no_strokes) {
    Instance* plate = nullptr;
    Z1Room h("z1_gate.tmj", "Hole1", [&](Game& g) {
        plate = g.create(
            test::kindOrStandIn(
                "plate", {{"pressed", 0}, {"timer", -1}, {"cloned", 0}, {"cloneheld", 0}, {"fill", 0}}),
            40, 60);
    });
    h.frame();
    for (int i = 0; i < 3; ++i) {
        h.putt(0, -8);
        ASSERT_TRUE(h.settle());
    }
    ASSERT_EQ(h.strokes(), 3);
    Ball* b = h.ball();
    double tx = b->xstart, ty = b->ystart;
    ASSERT_GT(std::hypot(b->x - tx, b->y - ty), 10) << "the putts moved it off the tee";
    Golfcart* cart = h.g->create<Golfcart>(b->x - 30, b->y);
    ASSERT_TRUE(cart->alive());
    InstanceId lost = b->id;
    ASSERT_TRUE(h.until([&] { return h.g->find(lost) == nullptr; }, 60));
    EXPECT_TRUE(cueStarted(*h.g, "spiked"));
    Ball* fresh = h.ball();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->x, tx);
    EXPECT_EQ(fresh->y, ty);
    EXPECT_EQ(h.strokes(), 0);
    EXPECT_EQ(h.c->sh, 2);
}

TEST(Z1Golfcarts, a_golfcart_made_within_21_units_of_another_vanishes_in_the_same_frame) {
    Z1Room h("", "Hole6");
    h.frame();
    Golfcart* a = h.g->create<Golfcart>(40, 100);
    ASSERT_TRUE(a->alive());
    double right = a->bbox().right, len = right - a->bbox().left;
    struct Case {
        double gap;
        bool kept;
    };
    for (Case k : {Case{20.5, false}, Case{0, false}, Case{21, true}}) {
        // Adding the box length makes k.gap the clear space between the two boxes: 20.5 is too
        // close, while exactly 21 is allowed.
        Golfcart* b = h.g->create<Golfcart>(40 + len + k.gap, 100);
        EXPECT_EQ(b->alive(), k.kept) << k.gap;
        // A surviving cart is removed so that the next check measures against the first cart
        // alone.
        if (b->alive()) h.g->destroy(b);
    }
    // A cart in the next lane is no crowd: lanes lie 40 apart.
    EXPECT_TRUE(h.g->create<Golfcart>(40, 60)->alive());
}

TEST(Z1Golfcarts, hole6_opens_with_three_carts_in_each_lane_and_the_middle_lane_drives_left) {
    Z1Room h("z1_golfcarts.tmj", "Hole6");
    std::vector<Golfcart*> carts = all<Golfcart>(*h.g);
    ASSERT_EQ(carts.size(), 9u);
    std::vector<double> before;
    // Positions are taken before the frame so that the step of one unit, left or right, can be
    // read off exactly.
    for (Golfcart* c : carts) before.push_back(c->x);
    h.frame();
    for (std::size_t i = 0; i < carts.size(); ++i) {
        Golfcart* c = carts[i];
        SCOPED_TRACE(c->ystart);
        EXPECT_TRUE(c->ystart == 60 || c->ystart == 100 || c->ystart == 140);
        EXPECT_EQ(c->backwards2, c->ystart == 100 ? 1 : 0);
        EXPECT_EQ(c->x - before[i], c->ystart == 100 ? -1 : 1);
    }
    Z1Room elsewhere("z1_golfcarts.tmj", "Hole1");
    EXPECT_EQ(elsewhere.g->count<Golfcart>(), 0) << "the spawner acts in Hole6 only";
}

TEST(Z1Golfcarts, a_cart_from_the_right_side_drives_left_and_leaves_past_the_far_edge) {
    Z1Room h("", "Hole6");
    h.frame();
    Golfcart* c = h.g->create<Golfcart>(210, 100);
    InstanceId id = c->id;
    EXPECT_EQ(c->backwards, 1);
    // From 210 at one unit a frame, 220 frames bring it to -10, the last position where it still
    // exists. One more frame removes it.
    h.frames(220);
    ASSERT_EQ(h.g->find(id), c);
    EXPECT_EQ(c->x, -10);
    h.frame();
    EXPECT_EQ(h.g->find(id), nullptr);
}

// ---------------------------------------------------------------- big carts

// z1_bigcart: the cart at (30, 150) with the route (30, 40), (170, 40), (170, 150), (30, 150).
struct BigcartRoom : Z1Room {
    BigcartRoom() : Z1Room("z1_bigcart.tmj") { frame(); }
    Bigcart* cart() const { return g->first<Bigcart>(); }
    // Stands the ball at rest with its box `gap` units to the right of the cart's box.
    void ballAt(double gap) {
        Ball* b = ball();
        b->hspd = b->vspd = 0;
        // The last term is the distance from the ball's left edge to its origin, so it is the edge
        // of the box, not the origin, that lands `gap` units from the cart.
        b->x = cart()->bbox().right + gap + (b->x - b->bbox().left);
        b->y = cart()->y;
    }
};

TEST(Z1Bigcart, waits_for_the_first_shot_then_drives_its_route_and_keeps_driving_while_the_ball_rests) {
    BigcartRoom h;
    Bigcart* cart = h.cart();
    h.frames(30);
    EXPECT_EQ(cart->go, 0);
    EXPECT_EQ(cart->x, 30);
    EXPECT_EQ(cart->y, 150);
    EXPECT_FALSE(h.g->sound().isPlaying("golfcartloop")) << "a waiting cart is silent";
    h.putt(0, -10);
    h.frames(3);
    EXPECT_EQ(cart->go, 1);
    EXPECT_TRUE(h.g->sound().isPlaying("golfcartloop"));
    ASSERT_TRUE(h.settle());
    Ball* b = h.ball();
    // Moving the ball away keeps the cart at full speed and prevents a strike during the long
    // drive below.
    b->x = 180;  // far from the cart's whole route
    b->y = 180;
    h.frame();
    double y0 = cart->y;
    h.frames(10);
    EXPECT_NEAR(y0 - cart->y, 6, 1e-6) << "0.6 a frame, heading up for the route's first point";
    // Near the first corner it heads for the next point and turns toward it.
    ASSERT_TRUE(h.until([&] { return cart->ppoint == 1; }, 400));
    // Still short of the corner at y 40: the cart picks its next point before it reaches the
    // current one.
    EXPECT_GT(cart->y, 40);
    h.frames(120);
    EXPECT_NEAR(cart->turn, 0, 5);
    EXPECT_EQ(cart->y, 40);
    EXPECT_GT(cart->x, 30);
}

TEST(Z1Bigcart, slows_near_the_ball_and_stops_while_paused_with_the_ball_still_or_out_of_strokes) {
    BigcartRoom h;
    Bigcart* cart = h.cart();
    cart->go = 1;
    struct Case {
        double gap, speed;
    };
    // The gaps lie on both sides of two changes of speed, one between 120 and 99 and the other
    // between 60 and 49.
    for (Case k : {Case{120, 0.6}, Case{99, 0.4}, Case{60, 0.4}, Case{49, 0.3}, Case{10, 0.3}}) {
        h.ballAt(k.gap);
        h.frame();
        EXPECT_DOUBLE_EQ(cart->path.speed, k.speed) << k.gap;
    }
    Instance* pause = h.g->create(test::kindOrStandIn("pause", {{"paused", 0}}), 0, 0);
    // ballAt also stops the ball, which the paused case needs, and 120 is a gap at which the cart
    // would otherwise do 0.6.
    h.ballAt(120);
    setField(*pause, "paused", 1);
    h.frame();
    EXPECT_EQ(cart->path.speed, 0) << "paused, the ball still";
    h.ball()->hspd = 0.5;  // paused with the ball rolling: it drives on
    h.frame();
    EXPECT_GT(cart->path.speed, 0);
    setField(*pause, "paused", 0);
    // With the pause lifted and the ball back at a full-speed distance, only retry can account for
    // the stop.
    h.ballAt(120);
    h.c->retry = 1;
    h.frame();
    EXPECT_EQ(cart->path.speed, 0) << "the out-of-strokes panel is up";
}

TEST(Z1Bigcart, the_second_cart_goes_at_0_4_near_the_ball_and_0_6_otherwise) {
    Z1Room h("z1_bigcart.tmj", "Hole1", [](Game& g) {
        // A cart made in code has no map properties, so its route is given by hand as x, y pairs.
        auto* c2 = g.create<Bigcart2>(30, 150);
        c2->route = {30, 40, 170, 40, 170, 150, 30, 150};
    });
    Bigcart2* c2 = h.g->first<Bigcart2>();
    EXPECT_EQ(c2->turn, 0) << "it starts heading east";
    EXPECT_EQ(h.g->first<Bigcart>()->turn, 90);
    h.frame();
    c2->go = 1;
    // At 60 this cart still does 0.6 where the first big cart has slowed to 0.4; it has one slower
    // speed, not two.
    for (auto [gap, speed] : {std::pair{120.0, 0.6}, {60.0, 0.6}, {49.0, 0.4}}) {
        Ball* b = h.ball();
        b->x = c2->bbox().right + gap + (b->x - b->bbox().left);
        b->y = c2->y;
        h.frame();
        EXPECT_DOUBLE_EQ(c2->path.speed, speed) << gap;
    }
}

TEST(Z1Bigcart, a_strike_makes_every_big_cart_anew_at_its_start_waiting_for_the_next_shot) {
    BigcartRoom h;
    Bigcart* old = h.cart();
    old->go = 1;
    h.frames(60);
    ASSERT_LT(old->y, 150);
    int dust = h.g->count<Dust>();
    // A count above zero is set so that the reset to 0 after the strike can be seen.
    h.strokes() = 2;
    Ball* b = h.ball();
    b->x = old->x + 20;
    b->y = old->y;
    // Direction 180 rolls the ball left, into the cart.
    h.roll(2, 180);
    InstanceId lost = b->id, oldCart = old->id;
    // The route is copied now because the old cart is gone by the time it is compared.
    std::vector<double> route = old->route;
    ASSERT_TRUE(h.until([&] { return h.g->find(lost) == nullptr; }, 30));
    EXPECT_EQ(h.g->find(oldCart), nullptr);
    Bigcart* fresh = h.cart();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->x, 30);
    EXPECT_EQ(fresh->y, 150);
    EXPECT_EQ(fresh->go, 0);
    EXPECT_EQ(fresh->route, route);
    EXPECT_EQ(h.strokes(), 0);
    EXPECT_GE(h.g->count<Dust>(), dust + 8) << "dust where the old cart went and where the new one stands";
    h.frames(30);
    EXPECT_EQ(fresh->y, 150) << "it waits";
}

TEST(Z1Bigcart, restartpress_brings_the_big_carts_back_waiting_with_their_routes) {
    BigcartRoom h;
    h.cart()->go = 1;
    h.frames(40);
    std::vector<double> route = h.cart()->route;
    restartpress(*h.g);
    // No frame has run since the call, so restartpress itself both removes the old cart and makes
    // the new one.
    ASSERT_EQ(h.g->count<Bigcart>(), 1);
    Bigcart* fresh = h.cart();
    EXPECT_EQ(fresh->go, 0);
    EXPECT_EQ(fresh->route, route);
    fresh->go = 1;
    // The ball is kept well clear, since a strike would replace the cart again and slow speeds
    // would blur the result.
    h.ballAt(150);
    h.frames(10);
    EXPECT_LT(fresh->y, 150) << "it follows its route again";
}

}  // namespace
}  // namespace wp
