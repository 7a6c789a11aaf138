#include <gtest/gtest.h>

#include <cmath>

#include "core/controller.h"
#include "core/globals.h"
#include "frontend/buttons.h"
#include "frontend/firstscreen.h"
#include "frontend/levelselect.h"
#include "frontend_fixture.h"

namespace wp {
namespace {

using test::Driver;
using test::Save;

struct Menu {
    std::unique_ptr<Game> g;
    LevelSelect* ls = nullptr;
    explicit Menu(double locked, std::string platform = "desktop") {
        Save s;
        s.locked = locked;
        s.stotal = 10;
        g = test::makeGame(test::frontEnd(kRoomMenu, s, platform));
        ls = g->first<LevelSelect>();
        Driver(*g).frames(120);  // the camera has slid in
    }
    // Runs one hole-button routine on its own, as a page's step does.
    double bobAfterPress(int slot) {
        LevelSelect::Box b = ls->slotBox(int(ls->zone), slot);
        press_hole(*ls, b.l, b.t, b.r, b.b, slot);
        return ls->raise[std::size_t(slot)];
    }
};

TEST(FrontLevelSelect, opens_on_the_zone_of_the_newest_unlocked_hole) {
    const std::pair<double, double> cases[] = {{3, 0},  {19, 0}, {20, 1}, {37, 1}, {38, 2},
                                               {55, 2}, {56, 3}, {73, 3}, {74, 0}};
    for (auto [locked, zone] : cases) {
        Menu m(locked);
        ASSERT_TRUE(m.ls) << locked;
        EXPECT_EQ(m.ls->zone, zone) << locked;
        EXPECT_EQ(m.ls->iii, zone * LevelSelect::W) << locked;
    }
}

TEST(FrontLevelSelect, a_player_who_has_never_putted_reads_the_instructions_instead) {
    auto g = test::makeGame(test::frontEnd(kRoomMenu, Save{}));
    EXPECT_FALSE(g->exists<LevelSelect>());
    EXPECT_TRUE(g->exists<Firstscreen>());
}

TEST(FrontLevelSelect, the_newest_unlocked_hole_and_the_way_to_it_bob) {
    struct Case {
        double locked, zone;
        int slot;
        bool bobs;
    };
    const Case cases[] = {
        {2, 0, 0, true},   {2, 0, 1, false},   {2, 0, 19, false},   // new save: hole 1 only
        {20, 1, 0, true},  {20, 0, 19, true},  {20, 0, 17, false},  // zone 2 reached: page 0's next arrow
        {74, 0, 0, false}, {74, 0, 19, false}, {74, 3, 17, false},  // course complete: nothing
    };
    for (const Case& k : cases) {
        Menu m(k.locked == 2 ? 3 : k.locked);
        globals(*m.g).lockedhole = k.locked;
        m.ls->zone = k.zone;
        m.ls->aaa = 1.1;
        m.ls->raise[std::size_t(k.slot)] = 4;
        double h = m.bobAfterPress(k.slot);
        if (k.bobs)
            EXPECT_DOUBLE_EQ(h, 5 + 2 * std::sin(1.1)) << k.locked << " slot " << k.slot;
        else
            EXPECT_DOUBLE_EQ(h, 4) << k.locked << " slot " << k.slot;
    }
}

TEST(FrontLevelSelect, every_page_updates_the_shared_slots_each_frame) {
    // Hole 4 is unlocked only on page 0: pages 1-3 run the locked rule (rest 3) on the same slot,
    // so every frame page 0 sees it rise from 3 by two updates of 0.2.
    Menu m(10);
    Driver d(*m.g);
    d.frames(5);
    EXPECT_DOUBLE_EQ(m.ls->raise[3], 3);
    // Hole 1's slot with the course complete: unlocked on every page, so it rests at 4.
    Menu done(74);
    EXPECT_DOUBLE_EQ(done.ls->raise[0], 4);
}

TEST(FrontLevelSelect, previous_arrow_on_page_0_shows_trophies_and_the_wide_button_leads_back_to_page_0) {
    Menu m(5);
    Driver d(*m.g);
    LevelSelect::Box prev = m.ls->slotBox(0, 18);
    d.press(prev.cx(), prev.cy()).frame();
    EXPECT_EQ(m.ls->zone, -1);
    EXPECT_TRUE(test::cueStarted(*m.g, "Menupress"));
    d.release(prev.cx(), prev.cy()).frame();
    EXPECT_TRUE(test::cueStarted(*m.g, "Menurelease"));
    d.frames(60);
    ASSERT_NEAR(m.ls->iii, -200, 0.1);

    LevelSelect::Box wide = m.ls->wideBox();
    test::tap(d, wide.cx(), wide.cy());
    EXPECT_EQ(m.ls->zone, 0);
    d.frames(60);
    EXPECT_NEAR(m.ls->iii, 0, 0.1);
    EXPECT_EQ(m.ls->moveon, 0);
    // Its release never turns past page 1, whatever page is chosen meanwhile.
    m.ls->zone = 1;
    m.ls->scorepush = 1;
    d.release(0, 0).frame();
    EXPECT_EQ(m.ls->zone, 1);
}

TEST(FrontLevelSelect, next_arrow_on_page_3_only_plays_its_sounds) {
    Menu m(60);
    ASSERT_EQ(m.ls->zone, 3);
    Driver d(*m.g);
    LevelSelect::Box next = m.ls->slotBox(3, 19);
    d.press(next.cx(), next.cy()).frame();
    EXPECT_TRUE(test::cueStarted(*m.g, "Menupress"));
    d.release(next.cx(), next.cy()).frame();
    EXPECT_TRUE(test::cueStarted(*m.g, "Menurelease"));
    d.frames(30);
    EXPECT_EQ(m.ls->zone, 3);
    EXPECT_EQ(m.ls->iii, 600);
    EXPECT_EQ(m.ls->moveon, 0);
    EXPECT_EQ(m.g->room(), kRoomMenu);
}

TEST(FrontLevelSelect, a_hole_released_elsewhere_still_opens_and_the_camera_slides_into_it) {
    Menu m(10);
    Driver d(*m.g);
    LevelSelect::Box hole5 = m.ls->slotBox(0, 4);
    d.press(hole5.cx(), hole5.cy()).frame();
    d.release(2, 300).frame();  // far outside the button
    EXPECT_EQ(m.ls->moveon, 1);
    // Slot 4 is hole 5, and the room of a hole has an index one above the hole's number.
    EXPECT_EQ(m.ls->goto_, 6);
    int frames = 0;
    // The limit of 100 stops a slide that gets nowhere; the check below asks for fewer than 30.
    while (m.g->room() == kRoomMenu && frames < 100) {
        d.frame();
        ++frames;
    }
    EXPECT_EQ(m.g->room(), 6);
    EXPECT_LT(frames, 30);
}

TEST(FrontLevelSelect, a_locked_hole_plays_lockedstage_and_nothing_else) {
    Menu m(5);
    Driver d(*m.g);
    LevelSelect::Box locked = m.ls->slotBox(0, 10);
    d.press(locked.cx(), locked.cy()).frame();
    // Comparing the whole list also rules out the usual press sound beside this one.
    EXPECT_EQ(m.g->soundsStarted(), std::vector<std::string>{"lockedstage"});
    d.release(locked.cx(), locked.cy()).frame();
    EXPECT_TRUE(m.g->soundsStarted().empty());
    EXPECT_EQ(m.ls->moveon, 0);
    EXPECT_EQ(m.ls->goto_, 0);
    // No slot may be left marked as pressed, or a later release could act on it.
    for (double p : m.ls->push) EXPECT_EQ(p, 0);
}

TEST(FrontLevelSelect, presses_during_a_scroll_miss_the_grid_but_not_the_exit) {
    Menu m(30);
    Driver d(*m.g);
    ASSERT_EQ(m.ls->zone, 1);
    LevelSelect::Box next = m.ls->slotBox(1, 19);
    test::tap(d, next.cx(), next.cy());
    ASSERT_EQ(m.ls->zone, 2);
    ASSERT_FALSE(m.ls->settled());
    // Wherever the pages stand mid-scroll, no hole or arrow takes the press.
    for (int page = 0; page <= 3; ++page) {
        LevelSelect::Box b = m.ls->slotBox(page, 0);
        d.press(b.cx(), b.cy()).frame();
        EXPECT_TRUE(m.g->soundsStarted().empty()) << page;
        d.release(b.cx(), b.cy()).frame();
    }
    EXPECT_EQ(m.ls->moveon, 0);
    EXPECT_EQ(m.ls->zone, 2);
    ASSERT_FALSE(m.ls->settled());
    d.press(185, m.g->view.y + 20).frame();
    EXPECT_TRUE(test::cueStarted(*m.g, "Nextlevel"));
    EXPECT_EQ(m.g->room(), kRoomTitlescreen);
}

TEST(FrontLevelSelect, android_sign_in_button_signs_in_and_out_without_a_question) {
    Menu m(5, "android");
    Driver d(*m.g);
    double y = m.g->view.y + 20;
    d.press(15, y).frame();
    EXPECT_TRUE(test::called(*m.g, "signIn"));
    EXPECT_TRUE(test::cueStarted(*m.g, "Menupress"));
    d.release(15, y).frame();
    d.press(15, y).frame();
    EXPECT_TRUE(test::called(*m.g, "signOut"));
    EXPECT_FALSE(test::called(*m.g, "askQuestion"));
    // On the desktop the same press does nothing.
    Menu desk(5);
    Driver dd(*desk.g);
    dd.press(15, y).frame();
    EXPECT_FALSE(test::called(*desk.g, "signIn"));
}

TEST(FrontLevelSelect, palettes_follow_the_scroll_position_with_their_own_switch_points) {
    // With pages 200 wide, the first switch falls at 200 * (1 + the second argument): -0.5 gives
    // 100, and below -0.9 gives 20 and -0.1 gives 180. Each pair of cases sits one unit either
    // side of such a point.
    const std::pair<double, int> trophies[] = {{-200, 0}, {99, 0}, {101, 1}, {299, 1}, {301, 2}, {501, 3}};
    for (auto [iii, k] : trophies) EXPECT_EQ(LevelSelect::pageAt(iii, -0.5, -1.5), k) << iii;
    EXPECT_EQ(LevelSelect::pageAt(100, -0.5, -1.5), -1);  // a switch point keeps the palette it had
    EXPECT_EQ(LevelSelect::pageAt(19, -0.9, -1.1), 0);
    EXPECT_EQ(LevelSelect::pageAt(21, -0.9, -1.1), 1);
    EXPECT_EQ(LevelSelect::pageAt(179, -0.1, -1.9), 0);
    EXPECT_EQ(LevelSelect::pageAt(181, -0.1, -1.9), 1);
}

}  // namespace
}  // namespace wp
