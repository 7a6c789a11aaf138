#include <gtest/gtest.h>

#include <vector>

#include "core/globals.h"
#include "elements/hole.h"
#include "golf_fixture.h"
#include "platform/levels/room_builder.h"

namespace wp {
namespace {

// Hole 1 played on a fixture map: a box 60 wide and 100 tall, the cup in its middle, the ball
// below it. A full putt straight up passes the cup too fast, rebounds from the top and the bottom
// and drops on its way back up.
TEST(GolfWholeHole, putt_bounce_twice_sink_save_and_move_on) {
    test::GameSetup s;
    s.room = roomByName("Hole1");
    s.build = [](Game& g, int room) {
        if (room != roomByName("Hole1")) return;
        levels::buildLevel(g,
                           levels::loadMap(WP_TEST_DIR "/fixtures/golf_box.tmj", levels::checkContextFor(g)));
    };
    auto g = test::makeGame(s);
    Controller* c = controllerOf(*g);
    test::Driver d(*g);
    d.frames(60);  // the camera settles on the hole
    Ball* b = g->first<Ball>();
    ASSERT_TRUE(b);
    ASSERT_EQ(b->go, 1);

    d.press(100, 120).frame();
    d.move(100, 260).frame();
    d.frames(30);
    d.release(100, 260).frame();
    ASSERT_NEAR(b->vspd, 100.0 / 13 * 0.97, 0.01);  // a full putt, straight up
    ASSERT_NEAR(b->v_dir, 90, 0.01);
    EXPECT_EQ(c->r[0], 1);

    std::vector<std::string> bounces;
    int frames = 0;
    for (; frames < 400 && b->in == 0; ++frames) {
        d.frame();
        for (const std::string& cue : g->soundsStarted())
            if (cue.rfind("wallbounce", 0) == 0) bounces.push_back(cue);
    }
    ASSERT_EQ(b->in, 1);
    EXPECT_EQ(bounces, (std::vector<std::string>{"wallbounce", "wallbounce1"}));
    EXPECT_TRUE(test::cueStarted(*g, "holeinone"));

    IniFile ini = test::readSave(*g);
    EXPECT_EQ(ini.read("Strokes", "stroke0", -1), 1);
    EXPECT_EQ(ini.read("Locked", "locked", -1), 3);
    EXPECT_EQ(ini.read("Stroketotal", "stroketotal", -1), 1);
    EXPECT_EQ(globals(*g).lockedhole, 3);

    // The ball settles in the cup as it runs out of speed, and waits for a tap.
    d.frames(150);
    const wp::Hole* cup = g->first<wp::Hole>();
    EXPECT_NEAR(b->x, cup->x, 1e-6);
    EXPECT_NEAR(b->y, cup->y, 1e-6);
    EXPECT_EQ(g->room(), roomByName("Hole1"));
    d.press(100, 100).frame();
    for (int f = 0; f < 100 && g->room() == roomByName("Hole1"); ++f) d.frame();
    EXPECT_EQ(g->room(), roomByName("Hole1_0"));
}

}  // namespace
}  // namespace wp
