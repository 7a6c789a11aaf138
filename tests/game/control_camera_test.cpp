#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core/ball.h"
#include "core/controller.h"
#include "game_fixture.h"
#include "named_fields.h"

namespace wp {
namespace {

// A hole room holding a ball at the middle of the course.
test::GameSetup holeWithBall(int room = kRoomFirstHole) {
    test::GameSetup s;
    s.room = room;
    s.build = [](Game& g, int) { g.create<Ball>(100, 150); };
    return s;
}

TEST(Camera, enters_from_the_left_and_settles_one_unit_right_of_a_hole_with_a_ball) {
    auto g = test::makeGame(holeWithBall());
    Controller* c = controllerOf(*g);
    EXPECT_EQ(c->vx, -200);
    test::Driver d(*g);
    d.frame();
    // The distance from -200 to 1 is 201, so the first frame ends at -179.9. After 200 more frames
    // the rest is about 0.0000001, within the tolerance.
    EXPECT_DOUBLE_EQ(c->vx, -200 + 201 * 0.1);
    d.frames(200);
    EXPECT_NEAR(c->vx, 1, 1e-6);
}

TEST(Camera, settles_at_0_where_there_is_no_ball) {
    auto g = test::makeGame();
    Controller* c = controllerOf(*g);
    test::Driver d(*g);
    d.frame();
    EXPECT_DOUBLE_EQ(c->vx, -200 * 0.9);
    d.frames(300);
    EXPECT_NEAR(c->vx, 0, 1e-6);
}

TEST(Camera, level_select_opens_in_place_on_a_later_zone) {
    const std::pair<double, double> cases[] = {{19, -200}, {20, 0}, {73, 0}, {74, -200}, {90, -200}};
    for (auto [locked, vx] : cases) {
        test::GameSetup s;
        s.room = kRoomMenu;
        s.beforeStart = [locked = locked](const std::string& dir) {
            std::ofstream(dir + "/wpsave.ini") << "[Locked]\nlocked=" << locked << "\n";
        };
        auto g = test::makeGame(s);
        EXPECT_EQ(controllerOf(*g)->vx, vx) << locked;
    }
}

TEST(Camera, slides_to_the_panel_beside_the_hole) {
    struct Case {
        const char* what;
        std::function<void(Controller&, Ball&)> set;
        double target;
    };
    const Case cases[] = {
        {"trophy shown", [](Controller&, Ball& b) { b.trophychange = b.trophyhold = 1; }, 201},
        {"out of strokes",
         [](Controller& c, Ball&) {
             // Count and flag are set together, so that the frame that follows finds them in
             // agreement.
             c.r[0] = 9;
             c.overlimit = 1;
         },
         201},
        {"strokes at par",
         [](Controller& c, Ball&) {
             c.r[0] = 5;
             c.overlimit = 1;
         },
         1},
        {"ball in the cup",
         [](Controller& c, Ball& b) {
             c.r[0] = 9;
             c.overlimit = 1;
             b.in = 1;
         },
         1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto g = test::makeGame(holeWithBall());
        Controller* c = controllerOf(*g);
        Ball* b = g->first<Ball>();
        test::Driver d(*g);
        d.frame();
        k.set(*c, *b);
        // 100 lies between the two targets, so the direction shows which was chosen: 110.1 when
        // heading for 201, 90.1 when heading for 1.
        c->vx = 100;
        d.frame();
        EXPECT_DOUBLE_EQ(c->vx, 100 + (k.target - 100) * 0.1);
    }
}

TEST(Camera, left_to_the_ball_while_it_leaves_and_held_while_the_pause_menu_restarts) {
    auto g = test::makeGame(holeWithBall());
    Controller* c = controllerOf(*g);
    Ball* b = g->first<Ball>();
    test::Driver d(*g);
    d.frame();
    // A leaving ball drives the camera to the right; the controller does not pull it back.
    b->moveon = 1;
    c->vx = 50;
    d.frame();
    // The ordinary pull toward 1 would have given 45.1, so a value above 50 shows that the view is
    // still being driven to the right.
    EXPECT_GT(c->vx, 50);

    // Undo the leaving first, so that the restart field alone explains the next movement to the
    // right.
    b->moveon = 0;
    b->x = b->xstart;
    Instance* pause = g->create(test::kindOrStandIn("pause", {{"paused", 0}, {"restart", 0}}), 0, 0);
    setField(*pause, "restart", 1);
    c->vx = 50;
    d.frame();
    EXPECT_GT(c->vx, 50);
    setField(*pause, "restart", 0);
    c->vx = 50;
    d.frame();
    EXPECT_DOUBLE_EQ(c->vx, 50 + (1 - 50) * 0.1);
}

TEST(Camera, first_run_screen_holds_the_camera_on_the_room) {
    auto g = test::makeGame();
    Controller* c = controllerOf(*g);
    g->create(test::kindOrStandIn("firstscreen", {{"moveon", 0}}), 0, 0);
    c->vx = 20;
    test::Driver(*g).frame();
    // There is no ball, so the usual target would be 0 and the result 18. The screen makes the
    // target 1, which gives 18.1.
    EXPECT_DOUBLE_EQ(c->vx, 20 + (1 - 20) * 0.1);
}

TEST(Camera, level_select_changes_room_once_the_camera_has_passed_199) {
    test::GameSetup s;
    s.room = kRoomMenu;
    // A returning player: the level select itself, not the first-run screen.
    s.beforeStart = [](const std::string& dir) {
        std::ofstream(dir + "/wpsave.ini") << "[Stroketotal]\nstroketotal=5\n";
    };
    s.build = [](Game& g, int room) {
        // Limited to the menu, so the room that is entered next does not get a level select of its
        // own.
        if (room == kRoomMenu) {
            Instance* ls = g.create(test::kindOrStandIn("levelselect", {{"goto", 0}, {"moveon", 0}}), 0, 0);
            setField(*ls, "goto", 9);
        }
    };
    auto g = test::makeGame(s);
    Controller* c = controllerOf(*g);
    test::Driver d(*g);
    // No ball in Menu: the camera eases toward 0 from the view, so a value set by the level select
    // is what the controller compares.
    g->view.x = 221;
    d.frame();
    ASSERT_DOUBLE_EQ(c->vx, 221 * 0.9);
    EXPECT_EQ(g->room(), kRoomMenu);
    g->view.x = 222;
    d.frame();
    EXPECT_EQ(g->room(), 9);
}

}  // namespace
}  // namespace wp
