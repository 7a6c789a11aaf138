/*
 * Checks the speed of the ball frame by frame, on bare floor and on sand, ramps, belts and side
 * slides. Speed and direction are kept apart for the horizontal and vertical axes, so a surface
 * can act on one and leave the other to plain decay. In a frame the decay of 0.97 comes first,
 * then the surface's factor or push, and the expected values are built in that order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/dust.h"
#include "elements/conveyors.h"
#include "elements/ramp.h"
#include "elements/sand.h"
#include "golf_fixture.h"
#include "platform/sound/mixer.h"

namespace wp {
namespace {

using test::area;
using test::GolfRoom;

TEST(GolfDecay, slows_by_three_percent_and_stops_once_both_reach_the_threshold) {
    // The first speed is already under the ready limit of 0.08, so that ball is ready from its
    // first frame; the others have to slow down to it.
    for (double s : {0.06, 0.5, 7.69}) {
        GolfRoom h;
        h.roll(s, 30);
        double expect = s;
        int frame = 0;
        bool readySeen = false;
        while (expect > 0) {
            // Decay first, then the cut to 0. The speeds are compared exactly, so the same
            // operations must run in the same order as in the ball.
            expect *= 0.97;
            if (expect <= 0.05) expect = 0;
            h.frame();
            ++frame;
            Ball* b = h.ball();
            ASSERT_EQ(b->hspd, expect) << "s " << s << " frame " << frame;
            ASSERT_EQ(b->vspd, expect) << "s " << s << " frame " << frame;
            // Ready from the first frame both are below 0.08, before they reach 0.
            EXPECT_EQ(b->go == 1, expect < 0.08) << "s " << s << " frame " << frame;
            readySeen = readySeen || b->go == 1;
        }
        EXPECT_TRUE(readySeen);
        // The closed form of the loop: from 0.06, ln(0.05 / 0.06) / ln(0.97) is 5.99, so 6 frames.
        // One frame of slack covers rounding at the threshold.
        double n = std::ceil(std::log(0.05 / s) / std::log(0.97));
        EXPECT_NEAR(frame, n, 1) << s;
    }
}

// Empties the room of dust, so that a later count holds just what the next frame made.
void clearDust(Game& g) {
    g.each<Dust>([&](Dust* d) { g.destroy(d); });
}

TEST(GolfSand, takes_fifteen_point_six_one_percent_a_frame_with_dust_and_a_sand_cue_while_moving) {
    GolfRoom h("Hole1", [](Game& g) { area<Sand>(g, 0, 0, 200, 200); });
    h.roll(3, 10);
    clearDust(*h.g);
    h.frame();
    Ball* b = h.ball();
    // The two factors multiply: 1 - 0.97 * 0.87 = 0.1561.
    EXPECT_NEAR(1 - b->hspd / 3, 0.1561, 1e-12);
    EXPECT_NEAR(1 - b->vspd / 3, 0.1561, 1e-12);
    EXPECT_EQ(h.g->count<Dust>(), 1);
    bool cue = false;
    // A prefix test, so whichever numbered sand cue was picked counts.
    for (const std::string& c : h.g->soundsStarted()) cue = cue || c.rfind("sand", 0) == 0;
    EXPECT_TRUE(cue);

    // Once a magnitude is down to 0.05 the trap is quiet.
    b->hspd = 1;
    // Chosen so that decay and sand together bring it down to 0.05 in this frame, while the other
    // axis still moves at about 0.84. One slow axis is enough to quiet the trap.
    b->vspd = 0.05 / (0.97 * 0.87);
    // Cues from the first part are stopped, so that the silence checked below cannot be due to one
    // still sounding.
    for (const char* c : {"sand1", "sand2", "sand3", "sand4", "sand5", "sand6"}) h.g->sound().stop(c);
    clearDust(*h.g);
    h.frame();
    EXPECT_EQ(h.g->count<Dust>(), 0);
    for (const std::string& c : h.g->soundsStarted()) EXPECT_NE(c.rfind("sand", 0), 0u) << c;
}

// A ball at rest on a ramp gains 0.08 a frame less its 3 % decay, toward 0.08 / 0.03.
TEST(GolfRamp, pushes_a_resting_ball_toward_its_angle_up_to_about_two_point_six_seven) {
    struct Case {
        double angle;
        bool horizontal;
        double dir;  // the axis's direction the push leaves it with
    };
    for (Case k : {Case{0, true, 0}, Case{180, true, 180}, Case{90, false, 90}, Case{270, false, 270}}) {
        GolfRoom h("Hole1", [&](Game& g) { test::roomArea<Ramp>(g, k.angle); });
        Ball* b = h.ball();
        b->h_dir = 0;
        b->v_dir = 90;
        // Long enough to settle: the gap to the limit shrinks by 0.97 a frame, and after 600
        // frames about 3e-8 is left, well inside the tolerance of 1e-6.
        for (int f = 0; f < 600; ++f) {
            h.frame();
            b->x = 100;  // held on the ramp
            b->y = 100;
            ASSERT_EQ(b->go, 0) << k.angle << " frame " << f;
        }
        double pushed = k.horizontal ? b->hspd : b->vspd, other = k.horizontal ? b->vspd : b->hspd;
        EXPECT_NEAR(pushed, 0.08 / 0.03, 1e-6) << k.angle;
        EXPECT_EQ(other, 0) << k.angle;
        EXPECT_EQ(k.horizontal ? b->h_dir : b->v_dir, k.dir) << k.angle;
    }
    GolfRoom slanted("Hole1", [](Game& g) { area<Ramp>(g, 60, 100, 200, 200, 45); });
    // Proves the ball does lie on the turned ramp, so the zero speeds below mean that a 45 degree
    // ramp gives no push, not that the ball missed it.
    ASSERT_TRUE(slanted.g->overlapAt<Ramp>(slanted.ball(), 100, 100));
    slanted.frames(10);
    EXPECT_EQ(slanted.ball()->hspd, 0);
    EXPECT_EQ(slanted.ball()->vspd, 0);
}

TEST(GolfBelt, reverses_a_ball_rolling_against_it_at_once_keeping_its_speed_plus_the_push) {
    GolfRoom h("Hole1", [](Game& g) { area<Slide>(g, 0, 60, 200, 80); });
    Ball* b = h.ball();
    b->hspd = 2;
    b->h_dir = 180;
    b->vspd = 0;
    h.frame();
    EXPECT_EQ(b->h_dir, 0);
    // 2 * 0.97 + 0.1 = 2.04. The direction flips but the speed is not lost, and the next frame
    // goes on from there to 2.0788.
    EXPECT_DOUBLE_EQ(b->hspd, 2 * 0.97 + 0.1);
    EXPECT_TRUE(h.g->sound().isPlaying("beltloop"));
    h.frame();
    EXPECT_DOUBLE_EQ(b->hspd, (2 * 0.97 + 0.1) * 0.97 + 0.1);
}

TEST(GolfBelt, turned_belts_set_their_own_axis) {
    struct Case {
        double angle;
        double hdir, vdir;
        bool horizontal;
    };
    // A belt at 90 or 270 sets v_dir and leaves h_dir at 180; the one at 180 sets h_dir and leaves
    // v_dir at 30. The pushed axis ends at 1.07, the other at 0.97.
    for (Case k : {Case{90, 180, 90, false}, Case{270, 180, 270, false}, Case{180, 180, 30, true}}) {
        GolfRoom h("Hole1", [&](Game& g) { test::roomArea<Slide>(g, k.angle); });
        Ball* b = h.ball();
        b->hspd = b->vspd = 1;
        b->h_dir = 180;
        b->v_dir = 30;
        h.frame();
        EXPECT_EQ(b->h_dir, k.hdir) << k.angle;
        EXPECT_EQ(b->v_dir, k.vdir) << k.angle;
        EXPECT_DOUBLE_EQ(k.horizontal ? b->hspd : b->vspd, 0.97 + 0.1) << k.angle;
        EXPECT_DOUBLE_EQ(k.horizontal ? b->vspd : b->hspd, 0.97) << k.angle;
    }
}

TEST(GolfBelt, gives_no_push_on_sand_and_its_loop_stops) {
    GolfRoom h("Hole1", [](Game& g) { area<Slide>(g, 0, 0, 200, 200); });
    Ball* b = h.ball();
    b->hspd = 1;
    b->h_dir = 180;
    // A frame on the bare belt first, so the loop is sounding and its later silence shows that it
    // was stopped.
    h.frame();
    ASSERT_TRUE(h.g->sound().isPlaying("beltloop"));
    area<Sand>(*h.g, 0, 0, 200, 200);
    // Speed and direction are set again because the first frame turned the ball round.
    b->hspd = 1;
    b->h_dir = 180;
    h.frame();
    EXPECT_EQ(b->h_dir, 180);
    EXPECT_DOUBLE_EQ(b->hspd, 0.97 * 0.87);
    EXPECT_FALSE(h.g->sound().isPlaying("beltloop"));
}

TEST(GolfSideSlide, throws_the_ball_sideways_and_the_left_one_wins_when_both_lie_under_it) {
    GolfRoom right("Hole1", [](Game& g) { area<Rightslide2>(g, 0, 0, 200, 200); });
    right.ball()->hspd = 1;
    right.ball()->h_dir = 180;
    right.frame();
    EXPECT_EQ(right.ball()->h_dir, 0);
    EXPECT_DOUBLE_EQ(right.ball()->hspd, 0.97 + 0.1);

    GolfRoom both("Hole1", [](Game& g) {
        area<Rightslide>(g, 0, 0, 200, 200);
        area<Leftside2>(g, 0, 0, 200, 200);
    });
    both.frame();
    EXPECT_EQ(both.ball()->h_dir, 180);
    // From rest the speed reaches 0.2, twice the 0.1 that the single slide adds above, while the
    // direction is the left one's.
    EXPECT_DOUBLE_EQ(both.ball()->hspd, 0.2);
}

}  // namespace
}  // namespace wp
