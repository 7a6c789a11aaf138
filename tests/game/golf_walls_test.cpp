#include <gtest/gtest.h>

#include <cmath>

#include "ball/ball_walls.h"
#include "effects/dust.h"
#include "elements/walls.h"
#include "golf_fixture.h"
#include "platform/sound/mixer.h"

namespace wp {
namespace {

using test::area;
using test::GolfRoom;

// Rolls until a frame changes either angle; returns false if none does within `limit` frames.
bool rollUntilBounce(GolfRoom& h, int limit = 200) {
    Ball* b = h.ball();
    for (int f = 0; f < limit; ++f) {
        double hd = b->h_dir, vd = b->v_dir;
        h.frame();
        if (b->h_dir != hd || b->v_dir != vd) return true;
    }
    return false;
}

TEST(GolfWalls, a_wall_reverses_the_motion_and_keeps_its_speed) {
    GolfRoom h("Hole1", [](Game& g) { area<Walls>(g, 120, 0, 20, 200); });
    Ball* b = h.ball();
    b->hspd = b->vspd = 3;
    b->h_dir = b->v_dir = 0;
    double x0 = 0, hspd = 0;
    for (int f = 0; f < 50 && b->h_dir == 0; ++f) {
        x0 = b->x;
        h.frame();
        hspd = b->hspd;
    }
    ASSERT_EQ(b->h_dir, 180);
    EXPECT_DOUBLE_EQ(b->hspd, hspd);
    // It leaves from where it stood, by what it would have moved toward the wall.
    EXPECT_NEAR(b->x, x0 - hspd, 1e-9);
    double before = b->x, spd = b->hspd * 0.97;
    h.frame();
    EXPECT_NEAR(b->x, before - spd, 1e-9);
}

TEST(GolfWalls, floors_and_ceilings_turn_the_vertical_angle_half_a_turn) {
    struct Case {
        double dir, after;
        int wallY;
    };
    for (Case k : {Case{300, 120, 130}, Case{60, 240, 50}, Case{270, 90, 130}, Case{90, 270, 50}}) {
        GolfRoom h("Hole1", [&](Game& g) { area<Walls>(g, 0, k.wallY, 200, 20); });
        h.roll(3, k.dir);
        ASSERT_TRUE(rollUntilBounce(h)) << k.dir;
        EXPECT_EQ(h.ball()->v_dir, k.after) << k.dir;
        EXPECT_EQ(h.ball()->h_dir, k.dir) << k.dir;
        EXPECT_DOUBLE_EQ(h.ball()->vspd, h.ball()->hspd) << k.dir;
    }
}

TEST(GolfWalls, a_corner_met_square_on_sends_the_ball_straight_back) {
    // A wall to the right and one above: the ball runs up and right into their corner.
    GolfRoom h(
        "Hole1",
        [](Game& g) {
            area<Walls>(g, 120, 0, 20, 200);
            area<Walls>(g, 0, 60, 200, 20);
        },
        100, 100);
    h.roll(2, 45);
    Ball* b = h.ball();
    b->x = 112;
    b->y = 88;  // the corner sits at (120, 80): equally far on both axes
    double x0 = b->x, y0 = b->y;
    ASSERT_TRUE(rollUntilBounce(h));
    EXPECT_EQ(b->h_dir, 225);
    EXPECT_EQ(b->v_dir, 225);
    h.frames(3);
    // Back along the line it came in on.
    EXPECT_NEAR(b->x - x0, -(b->y - y0), 1e-9);
    EXPECT_LT(b->x, 120 - 1);
}

TEST(GolfWalls, a_path_that_only_clips_a_corner_between_the_axis_probes_does_not_bounce) {
    GolfRoom h(
        "Hole1", [](Game& g) { area<Walls>(g, 110, 80, 20, 10); }, 105, 95);
    h.roll(6, 45);  // leading corner (106, 94) to (110.2, 89.8): inside the block only at the end
    Ball* b = h.ball();
    PathProbes p = probePath(*b);
    EXPECT_TRUE(p.wall);
    EXPECT_FALSE(p.wallVertical);
    EXPECT_FALSE(p.wallHorizontal);
    h.frame();
    EXPECT_EQ(b->h_dir, 45);
    EXPECT_EQ(b->v_dir, 45);
}

TEST(GolfWalls, bounce_cues_climb_four_steps_wait_for_the_first_and_start_over_when_ready) {
    GolfRoom h;
    Mixer& m = h.g->sound();
    double pitch = 1;
    const char* expected[] = {"wallbounce", "wallbounce1", "wallbounce2", "wallbounce3", "wallbounce3"};
    for (const char* cue : expected) {
        while (m.isPlaying("wallbounce")) h.frame();
        wallbounce(*h.g, pitch);
        EXPECT_TRUE(m.isPlaying(cue)) << cue;
        if (std::string(cue) == "wallbounce") {
            // A bounce while the first cue still sounds is silent and does not climb.
            wallbounce(*h.g, pitch);
            EXPECT_EQ(pitch, 2);
        }
    }
    EXPECT_EQ(pitch, 4);

    // A ball bounced to the top step starts again once it has come to rest.
    GolfRoom box("Hole1", [](Game& g) { area<Walls>(g, 0, 60, 200, 20); });
    Ball* b = box.ball();
    box.roll(2, 90);
    b->pitchmp = 4;
    ASSERT_TRUE(rollUntilBounce(box));
    for (int f = 0; f < 300 && b->go == 0; ++f) box.frame();
    ASSERT_EQ(b->go, 1);
    EXPECT_EQ(b->pitchmp, 1);
    box.frames(60);
    box.roll(2, 90);
    bool first = false;
    for (int f = 0; f < 100 && !first; ++f) {
        box.frame();
        first = test::cueStarted(*box.g, "wallbounce");
    }
    EXPECT_TRUE(first);
}

TEST(GolfWalls, a_sinking_ball_goes_through) {
    GolfRoom h("Hole1", [](Game& g) { area<Walls>(g, 110, 0, 20, 200); });
    Ball* b = h.ball();
    b->hspd = b->vspd = 3;
    b->h_dir = b->v_dir = 0;
    b->sunk = 1;
    h.frames(10);
    EXPECT_EQ(b->h_dir, 0);
    EXPECT_GT(b->x, 110);
}

}  // namespace
}  // namespace wp
