// The page's frame pacing, driven by time stamps of the test's own: 60 game frames a second at
// any display rate, a slow display catching up a few frames at a time, and a stall restarting
// the schedule instead of rushing through what it missed.
#include "platform/web/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace wp {
namespace {

// The game frames run at each of `count` animation frames `periodMs` apart from `startMs`, each
// time stamp off by `jitterMs` one way and then the other.
std::vector<int> pace(FramePacer& p, double startMs, double periodMs, int count, double jitterMs = 0) {
    std::vector<int> ran;
    for (int k = 0; k < count; ++k)
        ran.push_back(p.framesDue(startMs + k * periodMs + (k % 2 ? jitterMs : -jitterMs)));
    return ran;
}

TEST(FramePacer, runs_60_game_frames_a_second_whatever_the_display_rate) {
    const struct {
        double hz, jitterMs;
        int perSecond, mostAtOnce;
    } cases[] =
        {
            {60, 0, 60, 1},  {60, 0.3, 60, 1}, {75, 0, 60, 1}, {120, 0.2, 60, 1},
            {144, 0, 60, 1}, {240, 0, 60, 1},  {30, 0, 60, 2}, {20, 0, 60, 3},
            {15, 0, 60, 4},  {10, 0, 40, 4},  // too slow to keep up: the game slows down rather than jumps
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz, jitter " << c.jitterMs << " ms");
        FramePacer p;
        const int seconds = 10;
        std::vector<int> ran = pace(p, 1234.5, 1000.0 / c.hz, int(c.hz * seconds), c.jitterMs);
        int total = std::accumulate(ran.begin(), ran.end(), 0);
        // The first animation frame starts the schedule with one frame: within one animation frame's worth.
        EXPECT_NEAR(total, c.perSecond * seconds, c.mostAtOnce);
        EXPECT_EQ(*std::max_element(ran.begin(), ran.end()), c.mostAtOnce);
        // At the game's own rate, jittery time stamps included, every animation frame runs one.
        if (c.hz == 60) {
            EXPECT_EQ(std::count(ran.begin(), ran.end(), 1), std::ssize(ran));
        }
    }
}

TEST(FramePacer, a_hitch_catches_up_a_few_frames_and_a_stall_restarts_the_schedule) {
    FramePacer p;
    const double f = 1000.0 / 60;
    EXPECT_EQ(pace(p, 0, f, 30), std::vector<int>(30, 1));
    // 100 ms late: four frames at once (the most), the rest dropped, then one an animation frame.
    EXPECT_EQ(pace(p, 29 * f + 100, f, 4), (std::vector<int>{4, 1, 1, 1}));
    // Two seconds hidden: one frame, not a rush through the 120 missed.
    EXPECT_EQ(pace(p, 29 * f + 100 + 3 * f + 2000, f, 4), (std::vector<int>{1, 1, 1, 1}));
}

}  // namespace
}  // namespace wp
