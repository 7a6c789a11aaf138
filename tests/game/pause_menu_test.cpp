#include <gtest/gtest.h>

#include <cmath>

#include "core/save_file.h"
#include "hud/hud.h"
#include "hud_fixture.h"
#include "platform/ini.h"
#include "platform/kind.h"

namespace wp {
namespace {

using test::cueStarted;
using test::HudRoom;
using test::HudSetup;

constexpr double kButtonX[5] = {20, 60, 100, 140, 180};  // EXIT, INVERSE, MUSIC, SOUND, RESUME

// Opens the menu with the Back key and lets the bar come fully down.
void openMenu(HudRoom& h) {
    h.d->key(key::Backspace);
    h.frames(60);
    ASSERT_EQ(h.pause()->paused, 1);
    ASSERT_NEAR(h.pause()->yadd, 40, 0.01);
}
// A tap on a bar button (the bar at rest at yadd = 40).
void tapButton(HudRoom& h, int button) { h.tapOnScreen(kButtonX[button], 40); }

TEST(PauseMenu, starts_closed_with_its_icons_sliding_in_and_makes_the_touch_ring) {
    HudRoom h;
    Pause* p = h.pause();
    EXPECT_EQ(p->paused, 0);
    EXPECT_EQ(p->restart, 0);
    EXPECT_DOUBLE_EQ(p->yadd, -35);
    EXPECT_DOUBLE_EQ(p->aa, 30 * 0.8);  // one frame of easing
    EXPECT_DOUBLE_EQ(p->aaa, 30 * 0.8);
    if (const KindInfo* ring = KindRegistry::get().find("circles4")) {
        int rings = 0;
        for (Instance* i : h.g->listOf(*ring)) rings += i->alive() ? 1 : 0;
        EXPECT_EQ(rings, 1);
    }
}

TEST(PauseMenu, back_toggles_the_menu_also_after_the_ball_has_dropped) {
    HudRoom h;
    Pause* p = h.pause();
    h.d->key(key::Backspace);
    h.frame();
    EXPECT_EQ(p->paused, 1);
    h.frames(30);
    EXPECT_GT(p->yadd, 39);  // opens fast
    h.d->key(key::Backspace);
    h.frame();
    EXPECT_EQ(p->paused, 0);
    double y = p->yadd;
    h.frame();
    EXPECT_DOUBLE_EQ(p->yadd, y + (-35 - y) * 0.1);  // and closes at half the rate
    h.ball()->in = 1;
    h.d->key(key::Backspace);
    h.frame();
    EXPECT_EQ(p->paused, 1);
    EXPECT_FALSE(cueStarted(*h.g, "Menupress"));
}

TEST(PauseMenu, the_pause_icon_opens_it_and_the_press_starts_no_putt) {
    HudRoom h;
    Ball* b = h.ball();
    double strokes = h.strokes();
    h.d->press(185, h.viewTop() + 20);
    h.frame();
    EXPECT_EQ(h.pause()->paused, 1);
    h.d->move(185, h.viewTop() + 80);
    h.frames(5);
    EXPECT_EQ(b->go, 0);
    EXPECT_EQ(b->endx, b->x);
    EXPECT_EQ(b->endy, b->y);
    h.d->release(185, h.viewTop() + 80);
    h.frame();
    EXPECT_EQ(h.strokes(), strokes);
    EXPECT_EQ(b->hspd, 0);
    // A press on the icon while it is open keeps it open (with the bar down, RESUME lies below it).
    h.frames(60);
    h.tapOnScreen(185, 20);
    EXPECT_EQ(h.pause()->paused, 1);
}

TEST(PauseMenu, resume_closes_it_on_release_and_the_ball_may_be_putted_at_once) {
    HudRoom h;
    openMenu(h);
    Pause* p = h.pause();
    h.d->press(kButtonX[4], h.viewTop() + 40);
    h.frame();
    EXPECT_EQ(p->resume, 1);
    EXPECT_TRUE(cueStarted(*h.g, "Menupress"));
    EXPECT_EQ(p->paused, 1);
    h.frames(8);
    EXPECT_EQ(p->subresume, 4);  // held in
    h.d->release(kButtonX[4], h.viewTop() + 40);
    h.frame();
    EXPECT_EQ(p->paused, 0);
    EXPECT_EQ(p->resume, 0);
    EXPECT_EQ(h.ball()->go, 1);
    // Released off the button, RESUME does nothing.
    openMenu(h);
    h.d->press(kButtonX[4], h.viewTop() + 40);
    h.frame();
    h.d->release(kButtonX[4] + 40, h.viewTop() + 40);
    h.frame();
    EXPECT_EQ(p->paused, 1);
    EXPECT_EQ(p->resume, 0);
}

TEST(PauseMenu, toggles_flip_their_setting_and_sound_off_plays_no_click) {
    HudRoom h;
    openMenu(h);
    Controller* c = h.c;
    tapButton(h, 1);
    EXPECT_EQ(c->ripple, 1);
    tapButton(h, 2);
    EXPECT_EQ(c->music, 0);
    EXPECT_EQ(test::readSave(*h.g).read("Settings", "music", -1), 0);

    h.d->press(kButtonX[3], h.viewTop() + 40);
    h.frame();
    EXPECT_EQ(c->sound, 0);
    EXPECT_FALSE(cueStarted(*h.g, "Menupress"));
    EXPECT_EQ(test::readSave(*h.g).read("Settings", "sound", -1), 0);
    h.d->release(kButtonX[3], h.viewTop() + 40);
    h.frame();
    h.d->press(kButtonX[3], h.viewTop() + 40);
    h.frame();
    EXPECT_EQ(c->sound, 1);
    EXPECT_TRUE(cueStarted(*h.g, "Menupress"));
    EXPECT_EQ(test::readSave(*h.g).read("Settings", "sound", -1), 1);
    // Inverse aiming is never saved.
    EXPECT_EQ(test::readSave(*h.g).read("Settings", "ripple", -1), -1);
    h.d->release(kButtonX[3], h.viewTop() + 40);
    h.frames(8);
    EXPECT_EQ(h.pause()->subsound, 4);
    EXPECT_EQ(h.pause()->submusic, 0);
}

TEST(PauseMenu, exit_reads_the_holes_saved_result_back_and_goes_to_the_title) {
    HudRoom h({.room = holeRoom(5)});
    h.strokes() = 3;  // the completed result, saved
    save::writeFinish(*h.g, h.c, false);
    h.strokes() = 4;  // the abandoned attempt
    // EXIT does nothing while the menu is closed (the bar still sliding up), nor when released off it.
    openMenu(h);
    h.d->key(key::Backspace);
    h.frame();
    ASSERT_GT(h.pause()->yadd, 30);
    h.tapOnScreen(kButtonX[0], h.pause()->yadd);
    EXPECT_EQ(h.pause()->exit1, 0);
    EXPECT_EQ(h.g->room(), holeRoom(5));
    openMenu(h);
    h.d->press(kButtonX[0], h.viewTop() + 40);
    h.frame();
    EXPECT_EQ(h.pause()->exit1, 1);
    h.d->release(kButtonX[0], h.viewTop() + 80);
    h.frame();
    EXPECT_EQ(h.pause()->exit1, 0);
    EXPECT_EQ(h.g->room(), holeRoom(5));

    tapButton(h, 0);
    EXPECT_EQ(h.g->room(), kRoomTitlescreen);
    EXPECT_EQ(h.c->r[5], 3);
}

TEST(PauseMenu, the_restart_icon_is_ignored_while_the_menu_is_open_or_the_hole_is_out_of_strokes) {
    {
        HudRoom h;
        openMenu(h);
        h.tapOnScreen(150, 20);
        EXPECT_EQ(h.pause()->restart, 0);
    }
    {
        HudRoom h;
        h.spendStrokes();
        h.frame();
        ASSERT_EQ(h.c->retry, 1);
        h.tapOnScreen(150, 20);
        EXPECT_EQ(h.pause()->restart, 0);
    }
    {
        HudRoom h;
        h.tapOnScreen(150, 20);
        EXPECT_EQ(h.pause()->restart, 1);
        EXPECT_FALSE(cueStarted(*h.g, "Menupress"));
    }
}

TEST(PauseMenu, a_restart_slides_the_camera_out_and_plays_the_hole_again_from_scratch) {
    HudRoom h;
    h.strokes() = 2;
    InstanceId old = h.pause()->id;
    h.tapOnScreen(150, 20);
    ASSERT_EQ(h.pause()->restart, 1);
    double vx = h.c->vx;
    h.frame();
    EXPECT_DOUBLE_EQ(h.c->vx, vx + (400 - vx) * 0.1);  // the ball drives the camera now
    for (int f = 0; f < 60 && h.pause()->id == old; ++f) h.frame();
    ASSERT_NE(h.pause()->id, old);
    EXPECT_EQ(h.pause()->restart, 0);
    EXPECT_EQ(h.strokes(), 0);
    EXPECT_EQ(h.c->vx, -200);
}

TEST(PauseMenu, out_of_strokes_forces_it_closed_and_slides_the_icons_away) {
    HudRoom h;
    openMenu(h);
    h.spendStrokes();
    h.frame();
    EXPECT_EQ(h.pause()->paused, 0);
    h.frames(60);
    GuiMeasures m = guiMeasures(*h.g);
    EXPECT_NEAR(h.pause()->aaa, 40 * m.s, 0.01);
    EXPECT_LT(h.pause()->aa, 0.01);
}

TEST(PauseMenu, nothing_of_its_gui_pass_runs_while_the_ball_is_in_the_cup) {
    HudRoom h({.pixels = true});
    h.ball()->in = 1;
    h.tapOnScreen(185, 20);
    EXPECT_EQ(h.pause()->paused, 0);
    h.tapOnScreen(150, 20);
    EXPECT_EQ(h.pause()->restart, 0);
    GuiMeasures m = guiMeasures(*h.g);
    EXPECT_EQ(test::countInk(h.g->guiImage(), int(130 * m.s), 0, int(200 * m.s) - 1, int(40 * m.s)), 0);
}

TEST(PauseMenu, icons_bar_buttons_and_labels_in_their_places_and_colours) {
    HudRoom h({.room = holeRoom(20), .pixels = true});  // zone 2
    const Image& img = h.g->guiImage();
    GuiMeasures m = guiMeasures(*h.g);
    h.frames(40);
    // The icons, tinted lite, their shadows 3 units lower; no bar while it is hidden.
    for (double cx : {150.0, 185.0}) {
        SCOPED_TRACE(cx);
        int x0 = int((cx - 9) * m.s), x1 = int((cx + 9) * m.s);
        EXPECT_GT(test::countInk(img, x0, int(11 * m.s), x1, int(29 * m.s)), 0);
        EXPECT_GT(test::countColour(img, h.c->black, x0, int(29 * m.s), x1, int(32 * m.s)), 0);
    }
    EXPECT_EQ(test::countColour(img, h.c->grey, 0, 0, img.w - 1, 2), 0);
    // Nor do the buttons' labels peek in at the top edge while the bar rests above the screen.
    EXPECT_EQ(test::countInk(img, int(30 * m.s), 0, int(130 * m.s), int(6 * m.s)), 0);

    openMenu(h);
    h.frames(10);
    // The bar down to yadd + 15; the icons hidden.
    EXPECT_EQ(img.at(int(120 * m.s), int(54 * m.s)) & 0xFFFFFFu, h.c->grey & 0xFFFFFFu);
    EXPECT_EQ(alphaOf(img.at(int(120 * m.s), int(56 * m.s))), 0);
    EXPECT_EQ(test::countInk(img, int(141 * m.s), 0, int(194 * m.s), int(10 * m.s)),
              test::countColour(img, h.c->grey, int(141 * m.s), 0, int(194 * m.s), int(10 * m.s)));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        double cx = kButtonX[i];
        // The button in zone 2's frames: its face in zone 2's white, its shadow in black below.
        EXPECT_GT(test::countColour(img, zonePalette(2).white, int((cx - 9) * m.s), int(32 * m.s),
                                    int((cx + 9) * m.s), int(48 * m.s)),
                  0);
        EXPECT_GT(test::countColour(img, h.c->black, int((cx - 9) * m.s), int(51 * m.s), int((cx + 9) * m.s),
                                    int(54 * m.s)),
                  0);
    }
    // Labels: EXIT and RESUME around yadd + 28, the toggles two lines around yadd + 26; "on" in lite.
    auto label = [&](int i, Rgba colour) {
        double cx = kButtonX[i];
        return test::countColour(img, colour, int((cx - 10) * m.s), int(58 * m.s), int((cx + 10) * m.s),
                                 int(76 * m.s));
    };
    EXPECT_GT(label(0, h.c->white), 0);
    EXPECT_EQ(label(0, h.c->lite), 0);
    EXPECT_GT(label(1, h.c->white), 0);  // INVERSE:##OFF
    EXPECT_GT(label(2, h.c->lite), 0);   // MUSIC:##ON
    EXPECT_EQ(label(2, h.c->white), 0);
    EXPECT_GT(label(3, h.c->lite), 0);
    EXPECT_GT(label(4, h.c->white), 0);
}

}  // namespace
}  // namespace wp
