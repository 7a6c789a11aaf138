#include <gtest/gtest.h>

#include <cmath>

#include "ball/ball_cup.h"
#include "ball/ball_walls.h"
#include "core/globals.h"
#include "core/play_state.h"
#include "effects/confetti.h"
#include "elements/hole.h"
#include "golf_fixture.h"
#include "platform/sound/mixer.h"

namespace wp {
namespace {

using test::area;
using test::GolfRoom;

constexpr double kCupX = 100, kCupY = 100;

GolfRoom withCup(const char* room, double bx = kCupX, double by = kCupY,
                 std::function<void(Game&)> extra = {}) {
    return GolfRoom(
        room,
        [extra](Game& g) {
            g.create<wp::Hole>(kCupX, kCupY);
            if (extra) extra(g);
        },
        bx, by);
}

TEST(GolfCapture, needs_both_speeds_below_two_and_a_half) {
    struct Case {
        double hspd, vspd;
        bool in;
    };
    // The limit is strict and applies to each speed alone: 2.49 is taken, while 2.5 in either one
    // keeps the ball out even if the other is 0.
    for (Case k : {Case{2.4, 2.4, true}, Case{2.49, 0, true}, Case{2.5, 0, false}, Case{0, 2.5, false},
                   Case{2.5, 2.5, false}}) {
        GolfRoom h = withCup("Hole1_1");
        Ball* b = h.ball();
        b->mdecay = 1;  // the speeds stay as set
        b->hspd = k.hspd;
        b->vspd = k.vspd;
        b->h_dir = 90;  // neither speed moves the ball off the cup
        b->v_dir = 0;
        h.frame();
        EXPECT_EQ(b->in == 1, k.in) << k.hspd << ", " << k.vspd;
    }
}

TEST(GolfCapture, takes_a_ball_whose_box_is_within_1_3_of_the_cups) {
    // The ball's box reaches 4 units from its centre, the cup's 5.
    struct Case {
        double gap;
        bool in;
    };
    for (Case k : {Case{-3, true}, Case{0, true}, Case{1.2, true}, Case{1.4, false}, Case{3, false}}) {
        // 4 and 5 make 9, the distance at which the boxes just touch, so `gap` is the space beyond
        // that. A gap of 1.2 puts the ball at x 110.2 and is taken; 1.4 puts it at 110.4 and is
        // not.
        GolfRoom h = withCup("Hole1_1", kCupX + 9 + k.gap, kCupY);
        // Checks the geometry before the rule, so a changed box size fails here first. Overlapping
        // boxes have a gap of 0, which is why -3 is raised to 0.
        ASSERT_NEAR(Game::boxGap(*h.ball(), *h.g->first<wp::Hole>()), std::max(0.0, k.gap), 1e-9);
        h.frame();
        EXPECT_EQ(h.ball()->in == 1, k.in) << k.gap;
    }
}

TEST(GolfCapture, a_big_cart_on_the_path_keeps_the_ball_out) {
    const KindInfo& cart = test::kindOrStandIn("bigcart", {{"go", 1}});
    GolfRoom h = withCup("Hole1_1", kCupX, kCupY, [&](Game& g) { area(g, cart, 95, 80, 20, 40); });
    Ball* b = h.ball();
    // Slow enough to be captured from this spot, so the cart is what keeps the ball out.
    b->hspd = 0.5;
    b->h_dir = 0;
    h.frame();
    // A real cart also strikes the ball, which then starts again from the tee: either way no
    // ball is in the cup.
    ASSERT_NE(h.ball(), nullptr);
    EXPECT_EQ(h.ball()->in, 0);
}

TEST(GolfCapture, three_holes_take_the_ball_in_an_area_at_any_speed) {
    const KindInfo& pyramid =
        test::kindOrStandIn("pyramid", {{"grounded", 1}, {"cleared", 0}, {"earthquake", 0}});
    struct Case {
        const char* room;
        double x, y;  // where the frame's move of 5 units to the right begins
        bool in;
    };
    for (Case k :
         {Case{"Hole54", 100, 78.9, true}, Case{"Hole54", 100, 79.1, false}, Case{"Hole62", 40, 79.9, true},
          Case{"Hole62", 40, 80.1, false}, Case{"Hole72", 90, 41, true}, Case{"Hole72", 80, 41, false},
          Case{"Hole72", 95, 42.5, false}}) {
        Instance* pyr = nullptr;
        GolfRoom h(
            k.room,
            [&](Game& g) {
                g.create<wp::Hole>(100, 20);
                if (std::string(k.room) == "Hole72") pyr = g.create(pyramid, 100, 30);
            },
            k.x, k.y);
        Ball* b = h.ball();
        b->hspd = b->vspd = 5;
        b->h_dir = b->v_dir = 0;
        h.g->each<Confetti>([&](Confetti* c) { h.g->destroy(c); });
        h.frame();
        SCOPED_TRACE(std::string(k.room) + " " + std::to_string(k.x) + ", " + std::to_string(k.y));
        ASSERT_EQ(b->in == 1, k.in);
        if (!k.in) continue;
        // The ball lies in the cup and is hidden there.
        EXPECT_EQ(b->x, 100);
        EXPECT_EQ(b->y, 20);
        EXPECT_EQ(b->vvisible, 0);
        EXPECT_EQ(h.g->count<Confetti>(), std::string(k.room) == "Hole72" ? 0 : 50);
        // The pyramid's quake starts (where the pyramid in play lists the field).
        if (pyr && fieldOf(*pyr, "earthquake", -1) != -1) {
            EXPECT_EQ(fieldOf(*pyr, "earthquake"), 1);
        }
    }
}

TEST(GolfResult, the_first_matching_rule_names_the_result) {
    struct Case {
        double s, p;
        HoleResult r;
    };
    // One stroke is tested before the difference from par: 1 on par 1 is a hole in one, not a par.
    // Otherwise only two under to three over have names, so 2 on par 5 and 6 on par 2 give none.
    const Case cases[] = {
        {1, 5, HoleResult::HoleInOne}, {1, 4, HoleResult::HoleInOne}, {1, 1, HoleResult::HoleInOne},
        {2, 4, HoleResult::TwoUnder},  {2, 3, HoleResult::OneUnder},  {3, 3, HoleResult::Par},
        {4, 3, HoleResult::OneOver},   {5, 3, HoleResult::TwoOver},   {6, 3, HoleResult::ThreeOver},
        {7, 3, HoleResult::None},      {2, 5, HoleResult::None},      {6, 2, HoleResult::None},
        {2, 2, HoleResult::Par},
    };
    for (const Case& k : cases) EXPECT_EQ(holeResult(k.s, k.p), k.r) << k.s << " on par " << k.p;
}

TEST(GolfResult, cstroke_names_the_word_of_the_rooms_zone_and_none_outside_the_zones) {
    struct Case {
        const char* room;
        double strokes;
        int zone;
        HoleResult r;
    };
    // Hole10 par 4, Hole20 par 4, Hole40 par 1, Hole72 par 5.
    for (Case k : {Case{"Hole10", 2, 1, HoleResult::TwoUnder}, Case{"Hole20", 5, 2, HoleResult::OneOver},
                   Case{"Hole40", 1, 3, HoleResult::HoleInOne}, Case{"Hole72", 9, 0, HoleResult::None},
                   Case{"Hole72", 8, 4, HoleResult::ThreeOver}}) {
        GolfRoom h(k.room);
        h.strokes() = k.strokes;
        // One number carries both the zone and the result, and the two helpers below take it
        // apart. Nine strokes on par 5 is four over, which has no name, so the zone reads 0 as
        // well.
        int code = cstroke(*h.g);
        EXPECT_EQ(resultOfCode(code), k.r) << k.room;
        EXPECT_EQ(zoneOfCode(code), k.zone) << k.room;
    }
    // One stroke would be a hole in one inside a zone, so the 0 comes from the room alone.
    GolfRoom last("Hole100");
    last.strokes() = 1;
    EXPECT_EQ(cstroke(*last.g), 0);
}

TEST(GolfCapture, saves_the_strokes_and_unlocks_the_newest_hole_once) {
    const KindInfo& ach = test::kindOrStandIn("achievements");
    struct Case {
        const char* room;
        double lockedBefore, lockedAfter;
        bool unlockTimers;
    };
    // Hole1_1 is room 4.
    for (Case k : {Case{"Hole1_1", 4, 5, true}, Case{"Hole1_1", 9, 9, false}, Case{"Hole72", 73, 74, true},
                   Case{"Hole72", 74, 74, false}}) {
        SCOPED_TRACE(std::string(k.room) + " locked " + std::to_string(k.lockedBefore));
        Instance* a = nullptr;
        GolfRoom h = withCup(k.room, kCupX, kCupY, [&](Game& g) { a = g.create(ach, 0, 0); });
        globals(*h.g).lockedhole = k.lockedBefore;
        h.strokes() = 3;
        h.frame();
        ASSERT_EQ(h.ball()->in, 1);
        EXPECT_EQ(globals(*h.g).lockedhole, k.lockedAfter);
        IniFile ini = test::readSave(*h.g);
        EXPECT_EQ(ini.read("Locked", "locked", -1), k.lockedAfter);
        EXPECT_EQ(ini.read("Strokes", save::strokeKey(holeIndex(h.g->room())), -1), 3);
        EXPECT_EQ(a->timers[2] == 3 && a->timers[3] == 4 && a->timers[4] == 5 && a->timers[5] == 6 &&
                      a->timers[10] == 9,
                  k.unlockTimers);
        EXPECT_EQ(a->timers[6], -1);  // not a hole in one
        EXPECT_EQ(h.c->sh, 5);
    }
}

TEST(GolfCapture, a_finish_records_strokes_unlock_trophy_and_timers_with_one_save_write) {
    const KindInfo& ach = test::kindOrStandIn("achievements");
    Instance* a = nullptr;
    // The newest hole (Hole1_1 is room 4) aced, which completes the first zone in 18 strokes: gold.
    GolfRoom h = withCup("Hole1_1", kCupX, kCupY, [&](Game& g) { a = g.create(ach, 0, 0); });
    for (int i = 0; i < kHolesPerZone; ++i) h.c->r[std::size_t(i)] = 1;
    globals(*h.g).lockedhole = 4;
    const int writes = h.g->saveFile.writes();
    h.frame();
    ASSERT_EQ(h.ball()->in, 1);
    EXPECT_EQ(h.g->saveFile.writes(), writes + 1);
    IniFile ini = test::readSave(*h.g);
    EXPECT_EQ(ini.read("Strokes", save::strokeKey(holeIndex(h.g->room())), -1), 1);
    EXPECT_EQ(ini.read("Locked", "locked", -1), 5);
    EXPECT_EQ(ini.read("Trophies", "trophy1", -1), 3);
    EXPECT_EQ(h.ball()->trophychange, 1);
    // Every timer a finish starts, each with its delay; the two a putt starts stay off.
    const int timers[kAchievementTimerCount] = {1, 2, 3, 4, 5, 6, 7, 8, -1, -1, 9, 10};
    for (int t = 0; t < kAchievementTimerCount; ++t) EXPECT_EQ(a->timers[std::size_t(t)], timers[t]) << t;
}

TEST(GolfCapture, one_stroke_is_a_hole_in_one_with_its_own_cue_except_in_a_closing_hole) {
    const KindInfo& ach = test::kindOrStandIn("achievements");
    Instance* a = nullptr;
    GolfRoom h = withCup("Hole1_2", kCupX, kCupY, [&](Game& g) { a = g.create(ach, 0, 0); });
    h.strokes() = 1;
    h.frame();
    EXPECT_TRUE(test::cueStarted(*h.g, "holeinone"));
    EXPECT_FALSE(test::cueStarted(*h.g, "hole"));
    EXPECT_EQ(resultOfCode(int(h.ball()->strokesprite)), HoleResult::HoleInOne);
    EXPECT_EQ(a->timers[6], 7);
    EXPECT_EQ(a->timers[7], 8);
    EXPECT_EQ(h.g->count<Confetti>(), 50);

    GolfRoom closing = withCup("Hole10");
    closing.g->sound().play("bosscourse1", true);
    closing.strokes() = 1;
    closing.frame();
    EXPECT_TRUE(test::cueStarted(*closing.g, "bosscourse1victory"));
    EXPECT_TRUE(test::cueStarted(*closing.g, "hole"));
    EXPECT_FALSE(test::cueStarted(*closing.g, "holeinone"));
    EXPECT_FALSE(closing.g->sound().isPlaying("bosscourse1"));
}

TEST(GolfCapture, the_ball_settles_into_the_cup_half_the_way_each_frame) {
    GolfRoom h = withCup("Hole1_1", kCupX + 10, kCupY);
    h.frame();
    Ball* b = h.ball();
    ASSERT_EQ(b->in, 1);
    // Starting 10 away leaves a gap of 1, inside the reach of 1.3. The frame that captures already
    // halves the distance, from 10 to 5, and the next leaves 2.5.
    EXPECT_EQ(b->x, kCupX + 5);
    h.frame();
    EXPECT_EQ(b->x, kCupX + 2.5);
    EXPECT_EQ(b->go, 0);
    // The ball stays visible here, unlike in the three area holes, where it is put into the cup at
    // once and hidden.
    EXPECT_EQ(b->vvisible, 1);
}

// Runs until the room changes (or `limit` frames); returns the room.
int untilRoomChanges(GolfRoom& h, int limit = 200) {
    // If the limit is reached this returns the starting room, so the caller's comparison fails
    // instead of hanging. A restart of the same room goes unnoticed here.
    int room = h.g->room();
    for (int f = 0; f < limit && h.g->room() == room; ++f) h.frame();
    return h.g->room();
}

TEST(GolfLeaving, one_tap_moves_on_to_the_next_room_and_a_closing_hole_returns_to_the_title) {
    GolfRoom h = withCup("Hole9");
    h.strokes() = 2;
    h.frame();
    ASSERT_EQ(h.ball()->in, 1);
    h.frames(5);
    EXPECT_EQ(h.g->room(), roomByName("Hole9"));  // nothing until the tap
    h.d->press(50, 50).frame();
    EXPECT_EQ(h.ball()->moveon, 1);
    EXPECT_TRUE(test::cueStarted(*h.g, "Nextlevel"));
    double vx = h.c->vx;
    h.frame();
    EXPECT_DOUBLE_EQ(h.c->vx, vx + (400 - vx) * 0.1);
    EXPECT_EQ(untilRoomChanges(h), roomByName("Hole10"));
    EXPECT_EQ(h.c->vx, -200);

    GolfRoom last = withCup("Hole10");
    last.strokes() = 4;
    last.frame();
    last.d->press(50, 50).frame();
    EXPECT_EQ(last.g->room(), kRoomTitlescreen);
}

TEST(GolfLeaving, a_new_trophy_takes_two_taps_with_its_hold_and_its_tune_between) {
    const KindInfo& ach = test::kindOrStandIn("achievements");
    Instance* a = nullptr;
    GolfRoom h = withCup("Hole8_2", kCupX, kCupY, [&](Game& g) { a = g.create(ach, 0, 0); });
    // Every other hole of the first zone done in one stroke: 18 in all, gold.
    for (int i = 0; i < 18; ++i) h.c->r[std::size_t(i)] = 1;
    h.frame();
    Ball* b = h.ball();
    ASSERT_EQ(b->in, 1);
    ASSERT_EQ(b->trophychange, 1);
    EXPECT_EQ(globals(*h.g).trophy1, 3);
    EXPECT_EQ(test::readSave(*h.g).read("Trophies", "trophy1", -1), 3);
    EXPECT_EQ(a->timers[11], 10);
    EXPECT_EQ(a->timers[0], 1);
    EXPECT_EQ(a->timers[1], 2);

    Mixer& m = h.g->sound();
    h.d->press(50, 50).frame();
    EXPECT_EQ(b->trophyhold, 1);
    EXPECT_TRUE(test::cueStarted(*h.g, "victory"));
    EXPECT_EQ(b->moveon, 0);
    for (int f = 1; f < kTrophyHoldFrames; ++f) {
        if (f % 30 == 0) h.d->press(50, 50);
        h.frame();
        ASSERT_EQ(b->trophyhold, 1) << f;
        ASSERT_EQ(b->moveon, 0) << f;
    }
    h.frame();
    EXPECT_EQ(b->trophyhold, 0);
    EXPECT_GT(h.c->vx, 198);
    // The camera stays on the panel; a tap while the tune plays does nothing.
    m.play("victory", false);
    h.d->press(50, 50).frame();
    EXPECT_EQ(b->moveon, 0);
    m.stop("victory");
    h.d->press(50, 50).frame();
    EXPECT_EQ(b->moveon, 1);
    EXPECT_TRUE(test::cueStarted(*h.g, "Nextlevel"));
    // Out toward 601, and to the title screen once past 500.
    EXPECT_EQ(untilRoomChanges(h), kRoomTitlescreen);
}

TEST(GolfLeaving, a_pause_menu_restart_slides_out_and_builds_the_room_again) {
    const KindInfo& pause = test::kindOrStandIn("pause", {{"paused", 0}, {"restart", 0}});
    Instance* p = nullptr;
    // The room number is the same before and after a restart, so counting builds is the way to see
    // it happen. The builder also points `p` at the new pause menu each time.
    int builds = 0;
    GolfRoom h("Hole1_3", [&](Game& g) {
        ++builds;
        p = g.create(pause, 0, 0);
    });
    h.strokes() = 2;
    setField(*p, "restart", 1);
    for (int f = 0; f < 60 && builds == 1; ++f) h.frame();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(h.g->room(), roomByName("Hole1_3"));
    EXPECT_EQ(h.strokes(), 0);
}

TEST(GolfCupPlacement, a_few_cups_are_nudged_from_their_place) {
    struct Case {
        const char* room;
        double x, y;
    };
    for (Case k : {Case{"Hole2", 60, 70}, Case{"Hole4", 60, 71}, Case{"Hole6", 61, 70}, Case{"Hole8", 61, 70},
                   Case{"Hole9", 61, 70}, Case{"Hole5", 60, 70}}) {
        GolfRoom h(k.room, [](Game& g) { g.create<wp::Hole>(60, 70); });
        const wp::Hole* cup = h.g->first<wp::Hole>();
        EXPECT_EQ(cup->x, k.x) << k.room;
        EXPECT_EQ(cup->y, k.y) << k.room;
    }
}

}  // namespace
}  // namespace wp
