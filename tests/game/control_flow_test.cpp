#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/ball.h"
#include "core/controller.h"
#include "core/globals.h"
#include "game_fixture.h"
#include "named_fields.h"
#include "platform/sound/mixer.h"

namespace wp {
namespace {

test::GameSetup withBall(int room) {
    test::GameSetup s;
    s.room = room;
    s.build = [](Game& g, int r) {
        if (isHoleRoom(r)) g.create<Ball>(100, 150);
    };
    return s;
}

TEST(StartUp, controller_first_with_zone_1_colours_and_the_window_sized) {
    auto g = test::makeGame();
    Controller* c = controllerOf(*g);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->persistent);
    EXPECT_EQ(g->instancesInOrder().front(), c);
    EXPECT_EQ(c->white, zonePalette(1).white);
    EXPECT_EQ(c->black, zonePalette(1).black);
    EXPECT_EQ(c->dwhite, rgba(0xF0, 0xB7, 0x51));
    EXPECT_EQ(c->dblack, rgba(0x17, 0x05, 0x0D));
    EXPECT_EQ(g->background, zonePalette(1).grey);
    ASSERT_NE(gameFonts(*g), nullptr);
    EXPECT_GT(gameFonts(*g)->BFONT.height(), 0);
    EXPECT_EQ(c->scale, 2);
    EXPECT_EQ(c->wordy, -100);
    EXPECT_EQ(globals(*g).skipn, 0);
    for (int t = 0; t < 3; ++t) {
        EXPECT_GE(c->timers[std::size_t(t)], 15);
        EXPECT_LE(c->timers[std::size_t(t)], 30);
    }
    EXPECT_EQ(g->requestedWindowWidth(), 400);
    EXPECT_EQ(g->requestedWindowHeight(), 756);
    EXPECT_FALSE(g->takeCenterRequest());
    test::Driver(*g).frame();
    EXPECT_TRUE(g->takeCenterRequest());  // one frame after start-up
}

TEST(StartUp, phones_keep_their_window) {
    test::GameSetup s;
    s.platform = "ios";
    s.windowW = 375;
    s.windowH = 812;
    auto g = test::makeGame(s);
    EXPECT_EQ(g->requestedWindowWidth(), 375);
    // The view is 200 wide and a follows the window's width: 30 * 375 / 200 = 56.25.
    EXPECT_EQ(controllerOf(*g)->a, 30 * 375 / 200.0);
    test::Driver(*g).frame();
    EXPECT_FALSE(g->takeCenterRequest());
}

TEST(StartUp, the_end_of_the_run_frees_the_fonts) {
    test::GameSetup s;
    s.room = kRoomTitlescreen;
    auto g = test::makeGame(s);
    test::Driver(*g).key(key::Backspace).frame();
    EXPECT_TRUE(g->ended());
    EXPECT_EQ(gameFonts(*g), nullptr);
}

TEST(HoleFlow, room_start_zeroes_the_holes_stroke_entry_and_room_end_clears_overlimit) {
    auto g = test::makeGame(withBall(kRoomFirstHole + 4));
    Controller* c = controllerOf(*g);
    // The room is the hole at index 4. Its neighbour r[3] carries a 2 to show that the restart
    // leaves other entries alone.
    c->r[4] = 6;
    c->r[3] = 2;
    c->overlimit = 1;
    test::Driver(*g).key('R').frame();
    EXPECT_EQ(c->r[4], 0);
    EXPECT_EQ(c->r[3], 2);
    EXPECT_EQ(c->overlimit, 0);
    c->r[72] = 5;
    g->gotoRoom(kRoomHole100);
    test::Driver(*g).frame();
    EXPECT_EQ(c->r[72], 0);
}

TEST(HoleFlow, closing_hole_plays_its_intro_once_and_not_again_on_a_restart) {
    auto g = test::makeGame(withBall(kRoomHole10 - 1));
    Controller* c = controllerOf(*g);
    Mixer& m = g->sound();
    test::Driver d(*g);
    d.frame();
    ASSERT_TRUE(m.isPlaying("song"));
    d.key(key::Right).frame();
    ASSERT_EQ(g->room(), kRoomHole10);
    EXPECT_EQ(c->sh, 5);
    EXPECT_TRUE(m.isPlaying("bosscourse1intro"));
    EXPECT_FALSE(m.isPlaying("song"));
    d.frame();
    EXPECT_FALSE(m.isPlaying("bosscourse1"));  // the loop waits for the intro
    long frames = m.lengthSamples("bosscourse1intro") / Mixer::kSamplesPerFrame + 2;
    for (long f = 0; f < frames && !m.isPlaying("bosscourse1"); ++f) d.frame();
    ASSERT_TRUE(m.isPlaying("bosscourse1"));
    EXPECT_FALSE(m.isPlaying("bosscourse1intro"));

    d.key('R').frame();
    EXPECT_EQ(g->room(), kRoomHole10);
    EXPECT_EQ(c->sh, 0);
    EXPECT_FALSE(m.isPlaying("bosscourse1intro"));
    d.frame();
    EXPECT_TRUE(m.isPlaying("bosscourse1"));
    EXPECT_FALSE(test::cueStarted(*g, "bosscourse1intro"));
    EXPECT_FALSE(test::cueStarted(*g, "bosscourse1"));
}

TEST(HoleFlow, out_of_strokes_plays_lose_once_ducks_the_music_and_ends_30_frames_after_the_reset) {
    auto g = test::makeGame(withBall(kRoomFirstHole));
    Controller* c = controllerOf(*g);
    Mixer& m = g->sound();
    test::Driver d(*g);
    d.frames(90);
    ASSERT_NEAR(m.gain("song"), 0.3, 1e-9);
    c->r[0] = 9;  // par 5: the ninth was the last allowed stroke
    d.frame();    // the ball marks the hole over its limit
    EXPECT_EQ(c->overlimit, 1);
    d.frame();
    EXPECT_EQ(c->retry, 1);
    EXPECT_TRUE(test::cueStarted(*g, "lose"));
    d.frames(6);  // 100 ms
    EXPECT_NEAR(m.gain("song"), 0.05, 1e-9);
    d.frame();
    EXPECT_FALSE(test::cueStarted(*g, "lose"));

    // The hole is reset: stroke count 0 and timer 3 at 30 frames.
    c->r[0] = 0;
    c->timers[Controller::kTimerRetryEnd] = 30;
    d.frames(29);
    EXPECT_EQ(c->retry, 1);
    d.frame();
    EXPECT_EQ(c->retry, 0);
    EXPECT_EQ(c->overlimit, 0);
}

TEST(HoleFlow, a_ball_still_rolling_or_in_the_cup_is_not_out_of_strokes) {
    auto g = test::makeGame(withBall(kRoomFirstHole));
    Controller* c = controllerOf(*g);
    Ball* b = g->first<Ball>();
    test::Driver d(*g);
    d.frame();
    c->r[0] = 9;
    // The mark is set by hand, so what is left to hold back retry is the state of the ball: first
    // in the cup, then moving.
    c->overlimit = 1;
    b->in = 1;
    d.frame();
    EXPECT_EQ(c->retry, 0);
    b->in = 0;
    b->hspd = b->vspd = 1;
    b->h_dir = b->v_dir = 0;
    d.frame();
    EXPECT_EQ(c->retry, 0);
}

TEST(Hole6Carts, the_three_timers_make_carts_only_in_hole6) {
    for (const char* room : {"Hole6", "Hole5"}) {
        SCOPED_TRACE(room);
        test::GameSetup s;
        s.room = roomByName(room);
        auto g = test::makeGame(s);
        const KindInfo& cart = test::kindOrStandIn("golfcart");
        Controller* c = controllerOf(*g);
        test::Driver d(*g);
        // 30 frames let each timer fire exactly once: it starts at 30 at most, and the earliest
        // second firing would come at 15 + 55 = 70.
        d.frames(30);
        int expected = std::string(room) == "Hole6" ? 3 : 0;
        EXPECT_EQ(int(g->listOf(cart).size()), expected);
        for (int t = 0; t < 3; ++t) {
            // Timers are set again to between 55 and 70. One that fired at frame 15 has since
            // counted down 15 frames, which puts the lowest value at 40.
            EXPECT_GE(c->timers[std::size_t(t)], 55 - 15);
            EXPECT_LE(c->timers[std::size_t(t)], 70);
        }
        if (expected) {
            std::vector<std::pair<double, double>> at;
            for (Instance* i : g->listOf(cart)) at.push_back({i->xstart, i->ystart});  // where each was made
            // The timers fire in varying order, so the places are sorted by x and then y before
            // they are compared. The carts start 10 outside the 200-wide view, two on the left and
            // one on the right.
            std::sort(at.begin(), at.end());
            EXPECT_EQ(at, (std::vector<std::pair<double, double>>{{-10, 60}, {-10, 140}, {210, 100}}));
        }
    }
}

TEST(Keys, room_changes) {
    struct Case {
        const char* from;
        int key;
        const char* to;
    };
    // Left from Hole1 goes to the title screen and skips the menu, and both ends of the course
    // stay where they are. A case whose target equals its start checks that the key changes no
    // room.
    const Case cases[] = {
        {"Menu", key::Backspace, "Titlescreen"},
        {"Hole1", key::Backspace, "Hole1"},  // the pause menu's key in a hole
        {"Hole1", key::Left, "Titlescreen"},
        {"Menu", key::Left, "Titlescreen"},
        {"Titlescreen", key::Left, "Titlescreen"},
        {"Hole1_0", key::Left, "Hole1"},
        {"Hole37", key::Left, "Hole20"},
        {"Hole1", key::Right, "Hole1_0"},
        {"Hole72", key::Right, "Hole100"},
        {"Hole100", key::Right, "Hole100"},
        {"Titlescreen", key::Right, "Menu"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.from) + " -> " + k.to);
        test::GameSetup s;
        s.room = roomByName(k.from);
        auto g = test::makeGame(s);
        test::Driver(*g).key(k.key).frame();
        EXPECT_EQ(g->roomName(), k.to);
        EXPECT_FALSE(g->ended());
    }
    test::GameSetup s;
    s.room = kRoomTitlescreen;
    auto g = test::makeGame(s);
    test::Driver(*g).key(key::Backspace).frame();
    EXPECT_TRUE(g->ended());
}

TEST(Keys, restart_fill_unlock_and_window_size) {
    auto g = test::makeGame(withBall(kRoomFirstHole + 10));
    Controller* c = controllerOf(*g);
    test::Driver d(*g);
    d.frame();
    // A marker: the room's start sets vx back to -200, which proves the restart although the room
    // number stays the same.
    c->vx = 1;
    d.key('R').frame();
    EXPECT_EQ(c->vx, -200);  // the room started again

    c->r[10] = 3;
    c->r[11] = 7;
    // The hole at index 10 is being played. T gives the ten holes before it whole counts from 1 to
    // 4, the current one then reads 0, and the 7 of the hole after it stays.
    d.key('T').frame();
    for (int i = 0; i < 10; ++i) {
        EXPECT_GE(c->r[std::size_t(i)], 1);
        EXPECT_LE(c->r[std::size_t(i)], 4);
        EXPECT_EQ(c->r[std::size_t(i)], std::floor(c->r[std::size_t(i)]));
    }
    EXPECT_EQ(c->r[10], 0);
    EXPECT_EQ(c->r[11], 7);

    globals(*g).lockedhole = 74;
    d.key('L').frame();
    d.key('L').frame();
    EXPECT_EQ(globals(*g).lockedhole, 76);

    // From scale 2 the keys step up to 5 and down to 1; the repeated 5 and 1 are presses at the
    // limits, which change nothing. Both window sides become 200 times the scale, so 3 gives 600
    // by 600.
    const std::pair<int, int> scales[] = {{key::ScaleUp, 3},   {key::ScaleUp, 4},   {key::ScaleUp, 5},
                                          {key::ScaleUp, 5},   {key::ScaleDown, 4}, {key::ScaleDown, 3},
                                          {key::ScaleDown, 2}, {key::ScaleDown, 1}, {key::ScaleDown, 1}};
    for (auto [k, scale] : scales) {
        d.key(k).frame();
        EXPECT_EQ(c->scale, scale);
        EXPECT_EQ(g->requestedWindowWidth(), 200 * scale);
        EXPECT_EQ(g->requestedWindowHeight(), 200 * scale);
    }
}

TEST(Companions, every_room_but_the_front_end_keeps_one_overlay) {
    const KindInfo& overlay = test::kindOrStandIn("overlay");
    struct Case {
        const char* room;
        int overlays;
    };
    const Case cases[] = {{"Titlescreen", 0}, {"Menu", 0},   {"Hole1", 1},
                          {"Hole11_0", 1},    {"Hole37", 1}, {"Hole100", 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.room);
        test::GameSetup s;
        s.room = roomByName(k.room);
        auto g = test::makeGame(s);
        test::Driver d(*g);
        // Two frames, since an overlay made anew in each frame would then count as 2.
        d.frames(2);
        EXPECT_EQ(int(g->listOf(overlay).size()), k.overlays);
    }
}

TEST(Palette, each_zone_and_the_pyramid_night) {
    const std::pair<const char*, int> rooms[] = {{"Menu", 1},   {"Hole1", 1},  {"Hole11_0", 2},
                                                 {"Hole37", 3}, {"Hole55", 4}, {"Hole72", 4}};
    for (auto [room, zone] : rooms) {
        SCOPED_TRACE(room);
        test::GameSetup s;
        s.room = roomByName(room);
        auto g = test::makeGame(s);
        Controller* c = controllerOf(*g);
        EXPECT_EQ(c->white, zonePalette(zone).white);
        EXPECT_EQ(c->lite, zonePalette(zone).lite);
        EXPECT_EQ(c->grey, zonePalette(zone).grey);
        EXPECT_EQ(c->black, zonePalette(zone).black);
        EXPECT_EQ(g->background, zonePalette(zone).grey);
    }

    test::GameSetup s;
    s.room = roomByName("Hole71");
    auto g = test::makeGame(s);
    Controller* c = controllerOf(*g);
    // The pyramid's grounded field drives the colours. It starts at 1 and is switched afterwards,
    // so the change to night and the return are both seen in one game.
    Instance* pyr = g->create(test::kindOrStandIn("pyramid", {{"grounded", 1}}), 100, 100);
    test::Driver d(*g);
    setField(*pyr, "grounded", 0);
    d.frame();
    EXPECT_EQ(c->white, zonePalette(4).white);
    EXPECT_EQ(c->lite, rgba(0xFF, 0xC7, 0x50));
    EXPECT_EQ(c->grey, rgba(0x50, 0x16, 0x1A));
    EXPECT_EQ(c->black, rgba(0x17, 0x05, 0x0D));
    setField(*pyr, "grounded", 1);
    d.frame();
    EXPECT_EQ(c->grey, zonePalette(4).grey);
    EXPECT_EQ(c->black, zonePalette(4).black);

    // Hole100 lies in no zone: it keeps the colours it was entered with.
    d.key(key::Right).frame();
    // Two steps right from Hole71: through Hole72 to Hole100, where zoneOf gives 0.
    d.key(key::Right).frame();
    ASSERT_EQ(g->room(), kRoomHole100);
    EXPECT_EQ(c->grey, zonePalette(4).grey);
}

}  // namespace
}  // namespace wp
