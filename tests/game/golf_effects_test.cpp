#include <gtest/gtest.h>

#include "core/ball.h"
#include "effects/circles4.h"
#include "effects/confetti.h"
#include "effects/dust.h"
#include "effects/spark.h"
#include "elements/goo.h"
#include "elements/walls.h"
#include "golf_fixture.h"

namespace wp {
namespace {

using test::area;
using test::GolfRoom;

TEST(GolfConfetti, keeps_falling_into_the_next_room_half_again_as_fast) {
    GolfRoom h("Hole1_1");
    Confetti* c = h.g->create<Confetti>(100, -80);
    InstanceId id = c->id;
    c->spd = 0;  // no burst: only the fall and the sway
    // The fall in a frame lies between 0.4 and 0.7 times the squared scale. The bounds are worked
    // out once, so they hold as long as xcale stays the same through both rooms.
    double lo = 0.4 * c->xcale * c->xcale, hi = 0.7 * c->xcale * c->xcale;
    for (int f = 0; f < 20; ++f) {
        double y = c->y;
        h.frame();
        ASSERT_GE(c->y - y, lo);
        ASSERT_LT(c->y - y, hi);
    }
    h.g->nextRoom();
    h.frame();
    ASSERT_TRUE(c->alive());
    EXPECT_EQ(h.g->room(), roomByName("Hole1_1") + 1);
    for (int f = 0; f < 20; ++f) {
        double y = c->y;
        h.frame();
        // The same bounds times 1.5: at a scale of 1, 0.4 to 0.7 becomes 0.6 to 1.05. The ranges
        // overlap, so it takes the whole run of 20 frames to tell the two speeds apart.
        ASSERT_GE(c->y - y, 1.5 * lo);
        ASSERT_LT(c->y - y, 1.5 * hi);
    }
    // Gone once below the view.
    c->y = h.g->view.y + h.g->view.h - 0.1;
    // The piece was put 0.1 short of the view's bottom edge, so the fall of this one frame carries
    // it out.
    h.frame();
    EXPECT_FALSE(h.g->find(id));
}

TEST(GolfConfetti, pieces_take_their_zones_colours_and_trophy_confetti_the_first_zones) {
    struct Case {
        const char* room;
        double plain, trophy;
    };
    // The offset grows by 3 from zone to zone while frame stays within 0 to 2. The trophy piece is
    // made in the same room, so its flag is what holds it at 0.
    for (Case k : {Case{"Hole5", 0, 0}, Case{"Hole13", 3, 0}, Case{"Hole45", 6, 0}, Case{"Hole60", 9, 0}}) {
        GolfRoom h(k.room);
        Confetti* plain = h.g->create<Confetti>(100, 0);
        Confetti* trophy = h.g->create<Confetti>(100, 0);
        trophy->spd = 0;
        trophy->trophetti = 1;
        h.frame();
        EXPECT_EQ(plain->addon, k.plain) << k.room;
        EXPECT_EQ(trophy->addon, k.trophy) << k.room;
        EXPECT_GE(plain->frame, 0);
        EXPECT_LE(plain->frame, 2);
    }
}

TEST(GolfConfetti, a_piece_falling_on_into_another_room_takes_its_colours_unless_its_map_keeps_them) {
    struct Case {
        const char* to;
        double addon;
    };
    // Made in the second zone; the third zone's last two holes and the fourth's keep its colours.
    for (Case k :
         {Case{"Hole5", 0}, Case{"Hole45", 6}, Case{"Hole100", 0}, Case{"Hole53", 3}, Case{"Hole60", 3}}) {
        GolfRoom h("Hole13");
        Confetti* c = h.g->create<Confetti>(100, 0);
        c->spd = 0;
        h.g->gotoRoom(roomByName(k.to));
        h.frame();
        h.frame();
        ASSERT_TRUE(c->alive());
        EXPECT_EQ(c->addon, k.addon) << k.to;
    }
}

TEST(GolfDust, never_drifts_backward_and_shrinks_away) {
    GolfRoom h;
    Dust* d = makeDust(*h.g, 50, 50, 2, -1, 0);
    InstanceId id = d->id;
    double x = d->x;
    int frames = 0;
    while (h.g->find(id) && frames < 100) {
        // Compared exactly: with -1 passed for the drift, x must not move at all, not even by
        // rounding.
        EXPECT_EQ(d->x, x);
        h.frame();
        ++frames;
    }
    EXPECT_FALSE(h.g->find(id));
    // A size of 2 shrinking by 0.1 to 0.3 a frame lasts at most 20 + 1 = 21 frames and at least 6.
    EXPECT_LE(frames, int(2 / 0.1) + 1);
    EXPECT_GE(frames, int(2 / 0.3));
}

TEST(GolfGoo, a_blob_that_meets_a_wall_stops_dead_and_shrinks_in_place) {
    GolfRoom h(
        "Hole1", [](Game& g) { area<Walls>(g, 110, 0, 20, 200); }, 40, 100);
    Ball* b = h.ball();
    b->hspd = 2;
    b->h_dir = 0;
    b->mdecay = 1;
    Goo* near = h.g->create<Goo>(0, 0);
    near->x = 109;
    near->y = 100;
    near->size = 3;
    Goo* far = h.g->create<Goo>(0, 0);
    far->x = 60;
    far->y = 140;
    far->size = 3;
    h.frame();
    EXPECT_EQ(near->x, 109);
    EXPECT_LT(near->size, 3);
    EXPECT_GT(far->x, 60);
}

TEST(GolfSpark, burns_down_a_size_at_a_time) {
    GolfRoom h;
    Spark* s = h.g->create<Spark>(50, 50);
    InstanceId id = s->id;
    s->dir = 90;
    double size = s->size, y = 50;
    int frames = 0;
    while (h.g->find(id) && frames < 100) {
        EXPECT_GE(s->size, size - 1);
        // Size and height are copied before the frame, since the spark may be gone after it. The
        // last y kept is then the spark's last living position, above 50 because an angle of 90
        // points up.
        size = s->size;
        y = s->y;
        h.frame();
        ++frames;
    }
    EXPECT_FALSE(h.g->find(id));
    EXPECT_LE(frames, 41);
    EXPECT_LT(y, 50);
}

TEST(GolfTouchRing, opens_round_the_finger_only_while_the_ball_is_ready) {
    GolfRoom h;
    Circles4* ring = h.g->create<Circles4>(0, 0);
    h.frame();
    Ball* b = h.ball();
    b->hspd = 2;
    b->h_dir = 0;
    h.d->press(50, 150).frame();
    h.frames(5);
    EXPECT_LT(ring->radius, 3);
    // The first press began while the ball was rolling. The finger is lifted and pressed again so
    // that the second touch starts with the ball ready.
    h.d->release(50, 150).frame();
    for (int f = 0; f < 300 && b->go == 0; ++f) h.frame();
    h.d->press(50, 150).frame();
    EXPECT_NEAR(ring->xscale, 0.34, 1e-12);  // shut to nothing, then kicked open by its spring
    h.frames(20);
    EXPECT_NEAR(ring->radius, 45, 0.1);
    // The scale is still swinging on its spring after 20 frames, hence a wider tolerance than the
    // radius needs.
    EXPECT_NEAR(ring->xscale, 1, 0.2);
    h.d->release(50, 150).frame();
    h.frames(15);
    EXPECT_LT(ring->radius, 0.01);
}

}  // namespace
}  // namespace wp
