// A hole made in Tiled alone: its map's own properties give it rising water, a capture opening
// and a restart on a hazard, with no code naming it.
#include <gtest/gtest.h>

#include "elements/watersurf.h"
#include "elements_z1_fixture.h"
#include "fixture_check.h"

namespace wp {
namespace {

using test::Z1Room;

// rules_flood (built as Hole1, which has none of these rules): a channel across y 84..116, flood
// land south of it down to y 150, a spike bed over x 20..60, y 40..60, the tee at (100, 170), the
// cup at (160, 20) in the capture opening x 140..180 above y 30; its map says water = flood,
// hazard_restarts_hole and the opening's edges.
constexpr const char* kMap = "rules_flood.tmj";

TEST(MapRules, the_water_of_a_map_that_says_flood_rises_after_the_first_stroke) {
    Z1Room h(kMap);
    Watersurf* water = h.g->first<Watersurf>();
    ASSERT_NE(water, nullptr);
    h.frames(200);
    EXPECT_EQ(water->rain, 0) << "dry until the first stroke";
    h.putt(20, 0);
    ASSERT_TRUE(h.until([&] { return water->rain == 1; }, 400));
    ASSERT_TRUE(h.until([&] { return water->level() >= 10; }, 400));
}

TEST(MapRules, its_capture_opening_takes_the_ball_at_any_speed_and_puts_it_on_the_cup) {
    struct Case {
        double y;
        bool in;
    };
    for (Case k : {Case{29, true}, Case{31, false}}) {
        Z1Room h(kMap);
        h.frame();
        Ball* b = h.ball();
        b->x = 145;
        b->y = k.y;
        h.roll(5, 0);
        h.frame();
        ASSERT_EQ(b->in == 1, k.in) << k.y;
        if (!k.in) continue;
        EXPECT_EQ(b->x, 160);
        EXPECT_EQ(b->y, 20);
    }
}

TEST(MapRules, a_ball_lost_to_its_spikes_restarts_the_hole) {
    Z1Room h(kMap);
    h.frame();
    h.strokes() = 2;
    Ball* b = h.ball();
    b->x = b->lsx = 40;
    b->y = b->lsy = 80;
    h.roll(4, 90);
    InstanceId lost = b->id;
    ASSERT_TRUE(h.until([&] { return h.g->find(lost) == nullptr; }, 60));
    Ball* fresh = h.ball();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->x, 100);
    EXPECT_EQ(fresh->y, 170);
    EXPECT_EQ(h.strokes(), 0);
}

TEST(MapRules, the_checker_passes_the_map) {
    LevelsReport rep = test::checkFixtureAs(kMap, "Hole1", [](nlohmann::json&) {});
    for (const levels::MapProblem& p : rep.errors) ADD_FAILURE() << p.text();
}

}  // namespace
}  // namespace wp
