#include <gtest/gtest.h>

#include <algorithm>

#include "elements/log.h"
#include "elements_z1_fixture.h"

namespace wp {
namespace {

using test::all;
using test::cueStarted;
using test::Z1Room;

// z3_river: water from y 40 to 160 right across the hole, a log drifting right at (150, 100),
// the log source, the tee at (100, 180).
struct RiverRoom : Z1Room {
    explicit RiverRoom(const char* room = "Hole46") : Z1Room("z3_river.tmj", room) {}
    Log* placedLog() const { return g->first<Log>(); }
};

TEST(Z3River, a_ball_resting_on_a_log_drifts_with_it_off_the_side_and_is_lost_with_its_strokes_kept) {
    RiverRoom h;
    h.strokes() = 2;
    Ball* b = h.ball();
    b->x = b->endxx = 150;
    b->y = 100;
    InstanceId was = b->id;
    h.frame();
    ASSERT_EQ(h.g->find(was), b) << "a ball on a log does not sink";
    EXPECT_NEAR(b->x, 150 + 1.0 / 3, 1e-9);
    EXPECT_NEAR(b->endxx, 150 + 1.0 / 3, 1e-9) << "its aim drifts with it";
    EXPECT_EQ(b->lsx, 100) << "afloat is not safe";
    ASSERT_TRUE(h.until([&] { return h.g->find(was) == nullptr; }, 400));
    EXPECT_TRUE(cueStarted(*h.g, "spiked"));
    EXPECT_EQ(h.c->sh, 2);
    EXPECT_EQ(h.ball()->x, 100);
    EXPECT_EQ(h.ball()->y, 180);
    EXPECT_EQ(h.strokes(), 2);
}

TEST(Z3River, off_the_side_is_water_outside_the_river_hole) {
    RiverRoom h("Hole37");
    Ball* b = h.ball();
    b->x = 150;
    b->y = 100;
    InstanceId was = b->id;
    h.until([&] { return h.g->find(was) == nullptr; }, 400);
    EXPECT_FALSE(cueStarted(*h.g, "spiked"));
    EXPECT_GT(b->x, 200) << "carried off";
}

TEST(Z3River, the_source_launches_a_log_in_each_of_four_lanes_50_frames_in_and_every_275_after) {
    RiverRoom h;
    struct Launched {
        double x, y, direction, depth;
        bool operator==(const Launched&) const = default;
    };
    std::vector<int> frames;
    std::vector<Launched> lanes;
    std::vector<InstanceId> known = {h.placedLog()->id};
    for (int f = 1; f <= 600; ++f) {
        h.frame();
        bool launched = false;
        for (Log* l : all<Log>(*h.g)) {
            if (std::find(known.begin(), known.end(), l->id) != known.end()) continue;
            known.push_back(l->id);
            launched = true;
            // frames stays empty until the loop over the logs ends, so all four logs of the first
            // launch are recorded. A log has already moved once when it is seen, so one drift is
            // taken off to get its starting x.
            if (frames.empty()) lanes.push_back({l->x - logDrift(*l), l->y, l->direction(), l->depth});
        }
        if (launched) frames.push_back(f);
    }
    EXPECT_EQ(frames, (std::vector<int>{50, 325, 600}));
    std::vector<Launched> want = {{-35, 50, 1, 4}, {235, 70, -1, 3}, {235, 150, -1, 2}, {-35, 90, 1, 1}};
    EXPECT_EQ(lanes, want);
    // 864 frames on, a log is past the far side and gone.
    h.until([&] { return h.g->frameNumber() >= 50 + 870; }, 1000);
    // A log starting at -35 has 288 units to go to reach 253, which takes 864 frames at a third of
    // a unit each, so those of the first launch are out by then.
    for (Log* l : all<Log>(*h.g)) EXPECT_TRUE(l->x >= -53 && l->x <= 253);
}

}  // namespace
}  // namespace wp
