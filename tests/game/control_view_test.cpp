/*
 * Checks how a window size becomes a view 200 units wide, and how frames then place that view,
 * shake it and slide the scorecard offset. The first test calls viewSizeFor directly. The others
 * build a game, run frames through a Driver and read the view, the GUI size, the globals and the
 * controller's fields.
 */
#include <gtest/gtest.h>

#include "core/ball.h"
#include "core/controller.h"
#include "core/globals.h"
#include "game_fixture.h"

namespace wp {
namespace {

TEST(ViewSize, window_cases) {
    struct Case {
        int w, h;
        double k;
        int viewH;
        double guiWidth;
    };
    // k is the shorter side over 200: 375 / 200 = 1.875, while 800x600 gives 600 / 200 = 3 and a
    // height of 200, which is raised to 350.
    const Case cases[] = {
        {375, 812, 1.875, 434, 200.0 * 812 / 433},     // 433.07 rounds to 433, odd: the GUI uses 433
        {400, 600, 2, 350, 200.0 * 600 / 350},         // 300 is raised to the least height
        {800, 600, 3, 350, 200.0 * 600 / 350},         // landscape: the height sets k
        {1000, 1000, 5, 350, 200.0 * 1000 / 350},      // square counts as portrait
        {1125, 2436, 5.625, 434, 200.0 * 2436 / 433},  // the tall-notch screen
        {400, 756, 2, 378, 400},
        {400, 757, 2, 380, 200.0 * 757 / 379},  // 378.5: a half rounds up, then made even
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ViewSize v = viewSizeFor(c.w, c.h);
        EXPECT_DOUBLE_EQ(v.k, c.k);
        EXPECT_EQ(v.h, c.viewH);
        EXPECT_DOUBLE_EQ(v.guiWidth, c.guiWidth);
        EXPECT_EQ(v.guiHeight, c.h);
        // The ratio comes to the view height before evening, over 200, so the least height of 350
        // sets the bound: 350 / 200 = 1.75.
        EXPECT_GE(v.guiHeight / v.guiWidth, 1.75);
    }
}

TEST(ViewSize, the_game_takes_the_window_size_every_frame) {
    test::GameSetup s;
    s.windowW = 375;
    s.windowH = 812;
    auto g = test::makeGame(s);
    test::Driver(*g).frame();
    EXPECT_EQ(g->view.w, 200);
    EXPECT_EQ(g->view.h, 434);
    EXPECT_DOUBLE_EQ(g->gui.width, 200.0 * 812 / 433);
    EXPECT_EQ(g->gui.height, 812);
    EXPECT_EQ(globals(*g).iphonexa, 0);

    // This window has the same proportions as 375x812, which left iphonexa at 0, and one more row
    // of pixels clears both fields. The match is on exact pixels, not on shape.
    g->setWindowSize(1125, 2436);
    test::Driver(*g).frame();
    EXPECT_EQ(globals(*g).iphonex, 1);
    EXPECT_EQ(globals(*g).iphonexa, 9);
    g->setWindowSize(1125, 2437);
    test::Driver(*g).frame();
    EXPECT_EQ(globals(*g).iphonex, 0);
    EXPECT_EQ(globals(*g).iphonexa, 0);
}

TEST(View, placed_at_the_camera_with_its_top_at_100_less_half_the_height) {
    auto g = test::makeGame();
    Controller* c = controllerOf(*g);
    test::Driver(*g).frame();
    EXPECT_DOUBLE_EQ(g->view.x, c->vx);
    EXPECT_DOUBLE_EQ(g->view.y, 100 - 378 / 2);
}

TEST(View, the_title_screen_places_its_own_view) {
    test::GameSetup s;
    s.room = kRoomTitlescreen;
    auto g = test::makeGame(s);
    g->view.x = 37;
    g->view.y = -12;
    test::Driver(*g).frame();
    EXPECT_EQ(g->view.x, 37);
    EXPECT_EQ(g->view.y, -12);
    EXPECT_DOUBLE_EQ(controllerOf(*g)->vx, 37 * 0.9);  // no ball: the camera eases toward 0 from the view
}

TEST(Shake, decays_by_a_tenth_a_frame_and_stops_below_0_3) {
    auto g = test::makeGame();
    Controller* c = controllerOf(*g);
    test::Driver d(*g);
    d.frame();
    c->vx = 1;
    c->sh = 5;
    double expected = 5;
    // 26 frames is the longest run above the cutoff: 5 × 0.9^26 is about 0.32.
    for (int f = 1; f <= 26; ++f) {
        d.frame();
        expected *= 0.9;
        EXPECT_DOUBLE_EQ(c->sh, expected) << f;
        // The view may stray from the camera by no more than the strength left after this frame's
        // decay.
        EXPECT_LE(std::abs(g->view.x - c->vx), expected);
        EXPECT_LE(std::abs(g->view.y - (100 - 378 / 2)), expected);
    }
    d.frame();
    EXPECT_EQ(c->sh, 0);  // 5 × 0.9^27 < 0.3
    EXPECT_DOUBLE_EQ(g->view.y, 100 - 378 / 2);
}

TEST(GuiSlide, front_end_rooms_ease_the_scorecard_offset_toward_30_units) {
    test::GameSetup s;
    s.room = kRoomMenu;
    auto g = test::makeGame(s);
    Controller* c = controllerOf(*g);
    EXPECT_EQ(c->a, 60);  // 30 × (400 / 200)
    // The offset starts at its target, so it is moved away to make the easing visible. One frame
    // covers a fifth of the gap: 60 × 0.2 = 12.
    c->a = 0;
    test::Driver(*g).frame();
    EXPECT_DOUBLE_EQ(c->a, 12);
}

}  // namespace
}  // namespace wp
