/*
 * Checks what replaces a lost ball and where its last safe place lies. Both kinds of loss destroy
 * the old ball and hand back a new one made at the hole's start; the second then moves it to the
 * saved place. The strokes must survive the exchange.
 */
#include <gtest/gtest.h>

#include "ball/ball_lost.h"
#include "effects/dust.h"
#include "golf_fixture.h"
#include "platform/sound/mixer.h"

namespace wp {
namespace {

using test::area;
using test::GolfRoom;

TEST(GolfLost, die_bursts_the_ball_and_starts_again_at_the_holes_start_with_the_strokes_kept) {
    GolfRoom h("Hole1_1", {}, 60, 150);
    h.strokes() = 2;
    Ball* old = h.ball();
    old->x = 130;
    old->y = 40;
    old->lsx = 120;
    // Clears the dust already in the room, so the 7 counted below all come from the burst.
    h.g->each<Dust>([&](Dust* d) { h.g->destroy(d); });
    Ball* fresh = die(*old);
    EXPECT_FALSE(old->alive());
    EXPECT_EQ(h.g->count<Ball>(), 1);
    EXPECT_EQ(h.g->count<Dust>(), 7);
    EXPECT_EQ(fresh->x, 60);
    EXPECT_EQ(fresh->y, 150);
    EXPECT_EQ(fresh->lsx, 60);
    EXPECT_EQ(fresh->pressedit, 0);
    EXPECT_EQ(h.c->sh, 2);
    EXPECT_TRUE(h.g->sound().isPlaying("spiked"));
    h.frame();
    EXPECT_EQ(h.strokes(), 2);
    EXPECT_EQ(h.g->count<Ball>(), 1);
}

TEST(GolfLost, a_return_to_the_last_safe_place_makes_the_new_ball_at_the_start_and_moves_it_there) {
    GolfRoom h("Hole2", {}, 60, 150);  // Hole2 moves every new ball a unit right
    Ball* old = h.ball();
    old->lsx = 120;
    old->lsy = 30;
    Ball* fresh = returnToLastSafe(*old);
    EXPECT_EQ(fresh->xstart, 60);
    // Exactly 120, not 121: the room's shift of one unit is applied before the move, so it does
    // not add to the saved place.
    EXPECT_EQ(fresh->x, 120);
    EXPECT_EQ(fresh->y, 30);
    EXPECT_EQ(fresh->lsx, 120);
    EXPECT_EQ(fresh->lsy, 30);
    // A later loss still starts again at the hole's start.
    Ball* again = die(*fresh);
    // The start at 60 plus the room's one unit.
    EXPECT_EQ(again->x, 61);
    EXPECT_EQ(again->y, 150);
}

TEST(GolfLastSafe, follows_a_first_zone_ball_to_each_place_it_comes_to_rest) {
    GolfRoom h("Hole1_1", {}, 60, 150);
    Ball* b = h.ball();
    h.roll(2, 0);
    h.frame();
    EXPECT_EQ(b->lsx, 60);  // rolling: the start still
    for (int f = 0; f < 300 && b->go == 0; ++f) h.frame();
    ASSERT_EQ(b->go, 1);
    EXPECT_EQ(b->lsx, b->x);
    // From a speed of 2, losing 3% a frame, the ball covers about 62 units before it is ready, so
    // it stops near 122.
    EXPECT_GT(b->lsx, 100);
    EXPECT_EQ(b->lsy, b->y);
}

}  // namespace
}  // namespace wp
