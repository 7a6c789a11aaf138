#include <gtest/gtest.h>

#include "ball/ball_present.h"
#include "golf_fixture.h"

namespace wp {
namespace {

using test::GolfRoom;

// Needed by the tests that read the world image.
test::GameSetup withPixels() {
    test::GameSetup s;
    s.pixels = true;
    return s;
}

// The world image's pixel at a room position.
Rgba pixelAt(const Game& g, double x, double y) {
    // The image covers the view, not the room, so the view's corner is taken off first. The
    // position must lie within the view.
    const Image& img = g.worldImage();
    return img.at(int(x - g.view.x), int(y - g.view.y));
}

constexpr Rgba kZone1Ball = 0xFFFFFF9Bu;

TEST(GolfBallImage, a_fresh_ball_at_rest_blinks_for_180_frames_and_a_rolling_one_shows) {
    GolfRoom h("Hole1", {}, 100, 100, withPixels());
    std::vector<bool> shown;
    for (int f = 1; f <= 200; ++f) {
        h.frame();
        shown.push_back(pixelAt(*h.g, 100, 100) == kZone1Ball);
    }
    // The blink has a half period of 15 frames: shown for 8 to 22, hidden for 23 to 37. Frames
    // count from 1, the vector from 0.
    for (int f = 1; f <= 7; ++f) EXPECT_FALSE(shown[std::size_t(f - 1)]) << f;
    for (int f = 8; f <= 22; ++f) EXPECT_TRUE(shown[std::size_t(f - 1)]) << f;
    for (int f = 23; f <= 37; ++f) EXPECT_FALSE(shown[std::size_t(f - 1)]) << f;
    for (int f = 181; f <= 200; ++f) EXPECT_TRUE(shown[std::size_t(f - 1)]) << f;

    GolfRoom rolling("Hole1", {}, 100, 100, withPixels());
    Ball* b = rolling.ball();
    b->hspd = 0.5;
    b->h_dir = 0;
    rolling.frame();
    // Seen on its very first frame, when the resting ball above is still hidden.
    EXPECT_EQ(pixelAt(*rolling.g, b->x, b->y), kZone1Ball);
}

TEST(GolfRings, show_only_at_a_ball_that_is_not_sinking) {
    Ball* sinking = nullptr;
    GolfRoom h(
        "Hole1", [&](Game& g) { sinking = g.create<Ball>(40, 60); }, 140, 60, withPixels());
    h.frames(30);  // the rings made with the balls are gone
    ASSERT_EQ(h.g->count<Actualcircles>(), 0);
    sinking->sunk = 1;
    h.g->create<Actualcircles>(0, 0);
    h.frame();
    // The first ring frame crosses the row of the ball's centre five units to its left.
    EXPECT_EQ(pixelAt(*h.g, 140 - 5, 60), h.c->white);
    EXPECT_NE(pixelAt(*h.g, 40 - 5, 60), h.c->white);
    h.frames(20);
    EXPECT_EQ(h.g->count<Actualcircles>(), 0);
}

TEST(GolfTrail, is_drawn_only_while_a_pyramid_is_lifted) {
    const KindInfo& pyramid =
        test::kindOrStandIn("pyramid", {{"grounded", 1}, {"cleared", 0}, {"earthquake", 0}});
    Instance* pyr = nullptr;
    GolfRoom h(
        "Hole67", [&](Game& g) { pyr = g.create(pyramid, 100, 30); }, 100, 100, withPixels());
    Trail* t = h.g->first<Trail>();
    ASSERT_TRUE(t);
    h.roll(2, 0);
    h.frames(10);
    EXPECT_EQ(t->kit.kept(), 0);
    setField(*pyr, "grounded", 0);
    h.frames(3);
    EXPECT_GT(t->kit.kept(), 0);
    EXPECT_EQ(t->x, h.ball()->x);
}

}  // namespace
}  // namespace wp
