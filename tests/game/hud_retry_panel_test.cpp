#include <gtest/gtest.h>

#include <cmath>

#include "hud/hud.h"
#include "hud_fixture.h"
#include "platform/draw/canvas.h"
#include "platform/sound/mixer.h"

namespace wp {
namespace {

using test::cueStarted;
using test::HudRoom;
using test::HudSetup;

// A hole out of strokes with the camera settled on the panel.
void outOfStrokes(HudRoom& h) {
    h.spendStrokes();
    // 130 frames are enough for vx to come from 1 to within 0.01 of 201.
    h.frames(130);
    // A failed ASSERT leaves only this helper; the calling test runs on, so its own checks may
    // fail as a consequence.
    ASSERT_EQ(h.c->retry, 1);
    ASSERT_NEAR(h.c->vx, 201, 0.01);
}

// Shifts a room position by the view and rounds down to a pixel: with view.x at 201, room x 260
// reads column 59. The alpha byte is cut off, so a colour compared with the result must be masked
// the same way.
Rgba worldAt(const HudRoom& h, double x, double y) {
    const Image& img = h.g->worldImage();
    return img.at(int(std::floor(x - h.g->view.x)), int(std::floor(y - h.g->view.y))) & 0xFFFFFFu;
}

TEST(HudOutOfStrokes, sets_retry_plays_lose_once_and_slides_to_the_panel) {
    HudRoom h;
    h.spendStrokes();
    int loses = 0;
    for (int f = 0; f < 130; ++f) {
        h.frame();
        // Asked after each frame, so a cue started again later would raise the count above 1.
        loses += cueStarted(*h.g, "lose") ? 1 : 0;
    }
    EXPECT_EQ(h.c->retry, 1);
    EXPECT_EQ(loses, 1);
    EXPECT_NEAR(h.c->vx, 201, 0.01);
    EXPECT_EQ(h.ball()->go, 0);
}

TEST(HudOutOfStrokes, a_ball_dropped_on_the_last_allowed_stroke_brings_no_panel) {
    HudRoom h;
    h.spendStrokes();
    // Strokes and overlimit are as in the test before; the ball being in is what keeps retry at 0.
    h.ball()->in = 1;
    h.frames(30);
    EXPECT_EQ(h.c->retry, 0);
}

TEST(HudOutOfStrokes, without_a_ball_the_state_ends_at_once) {
    HudRoom h;
    // Set by hand, so the state can be ended without going through the strokes and the camera
    // slide.
    h.c->retry = 1;
    destroyBall(*h.ball());
    h.frame();
    EXPECT_EQ(h.c->retry, 0);
}

TEST(HudRetryButton, press_outside_and_release_on_it_does_nothing) {
    HudRoom h;
    outOfStrokes(h);
    double before = h.strokes();
    // x 240 lies left of the button's face, which begins at 247, while 300 lies on it. Without a
    // press on the button adspush stays 0, and the release has nothing to complete.
    h.d->press(240, 100);
    h.frame();
    h.d->release(300, 110);
    h.frame();
    EXPECT_EQ(h.strokes(), before);
    EXPECT_EQ(h.c->adspush, 0);
    EXPECT_FALSE(cueStarted(*h.g, "Menurelease"));
    EXPECT_EQ(h.c->timers[Controller::kTimerRetryEnd], -1);
}

TEST(HudRetryButton, press_on_it_and_release_far_away_resets_the_hole) {
    HudRoom h;
    Ball* b = h.ball();
    // Moved off its start so that the return to xstart and ystart can be seen.
    b->x = 60;
    b->y = 40;
    outOfStrokes(h);
    h.d->press(300, 110);
    h.frame();
    EXPECT_TRUE(cueStarted(*h.g, "Menupress"));
    EXPECT_EQ(h.c->adspush, 1);
    // The pointer leaves the button while held down; the press stays in force, and the release
    // still resets the hole this far away.
    h.d->move(20, 300);
    h.frame();
    h.d->release(20, 300);
    h.frame();
    EXPECT_TRUE(cueStarted(*h.g, "Menurelease"));
    EXPECT_EQ(h.strokes(), 0);
    EXPECT_EQ(h.c->timers[Controller::kTimerRetryEnd], 30);
    EXPECT_EQ(b->x, b->xstart);
    EXPECT_EQ(b->y, b->ystart);
    // The panel stays up and working until the countdown ends; the ball may be putted at once.
    h.frames(29);
    // The timer stood at 30 after the release frame, so 29 frames leave one to go, and the next
    // frame clears retry and overlimit.
    EXPECT_EQ(h.c->retry, 1);
    EXPECT_EQ(b->go, 1);
    h.frame();
    EXPECT_EQ(h.c->retry, 0);
    EXPECT_EQ(h.c->overlimit, 0);
}

TEST(HudRetryButton, a_second_reset_within_30_frames_restarts_the_countdown) {
    HudRoom h;
    outOfStrokes(h);
    h.tap(300, 110);
    ASSERT_EQ(h.c->timers[Controller::kTimerRetryEnd], 30);
    h.frame();  // the camera starts back; the button is still in view
    // The timer stands at 29 here and at 28 after the press; the release sets it to 30 again where
    // it would have come to 27.
    h.tap(300, 110);
    EXPECT_EQ(h.c->timers[Controller::kTimerRetryEnd], 30);
    EXPECT_EQ(h.c->retry, 1);
}

TEST(HudRetryButton, the_face_sinks_by_2_and_rises_back_over_20_frames) {
    HudRoom h;
    outOfStrokes(h);
    EXPECT_EQ(h.c->adsraise, 4);
    h.d->press(300, 110);
    h.frame();
    // Down by 2 a frame and stopped at 0, so the readings run 4, 2, 0, 0.
    EXPECT_EQ(h.c->adsraise, 2);
    h.frame();
    EXPECT_EQ(h.c->adsraise, 0);
    h.frame();
    EXPECT_EQ(h.c->adsraise, 0);
    h.d->release(300, 110);
    int frames = 0;
    // The frame that handles the release already raises the face by 0.2 and counts as the first of
    // twenty: 20 × 0.2 = 4. The limit of 40 ends the loop should the face stay down.
    do {
        h.frame();
        ++frames;
    } while (h.c->adsraise < 4 && frames < 40);
    EXPECT_EQ(frames, 20);
    // Twenty additions of 0.2 can be off by rounding, so asking for exactly 4 means the rise has
    // to stop at its upper end.
    EXPECT_EQ(h.c->adsraise, 4);
}

TEST(HudRetryButton, back_while_the_panel_is_up_resets_without_the_release_cue) {
    HudRoom h;
    outOfStrokes(h);
    h.d->key(key::Backspace);
    h.frame();
    EXPECT_TRUE(cueStarted(*h.g, "Menupress"));
    EXPECT_FALSE(cueStarted(*h.g, "Menurelease"));
    EXPECT_EQ(h.strokes(), 0);
    EXPECT_EQ(h.c->adspush, 0);
    EXPECT_DOUBLE_EQ(h.c->adsraise, 0.2);  // shown pushed flat, then rising
    // The same key must not open the pause menu while the panel is up.
    EXPECT_EQ(h.pause()->paused, 0);
}

TEST(HudRetryPanel, title_button_and_icon_in_their_colours) {
    struct Case {
        const char* what;
        int room;
        double pyramid;  // -1: none; else its grounded
        Rgba side;
    } cases[] = {
        {"zone 1", holeRoom(3), -1, zonePalette(1).lite},
        {"zone 4", holeRoom(56), -1, zonePalette(4).grey},
        {"zone 4, pyramid lifted", holeRoom(66), 0, kLiftedButtonSide},
        {"zone 4, pyramid grounded", holeRoom(66), 1, zonePalette(4).grey},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Instance* pyramid = nullptr;
        HudSetup s{.room = k.room, .pixels = true};
        if (k.pyramid >= 0)
            s.extra = [&](Game& g) {
                pyramid = g.create(test::kindOrStandIn("pyramid", {{"grounded", 0}}), 100, 20);
            };
        HudRoom h(s);
        if (pyramid) {
            setField(*pyramid, "grounded", k.pyramid);
            pyramid->timers.fill(-1);  // no lift-off of its own: it stands or hangs as set
        }
        outOfStrokes(h);
        Rgba face = pyramid ? h.c->dwhite : h.c->white;
        EXPECT_EQ(worldAt(h, 260, 100), face & 0xFFFFFFu);
        EXPECT_EQ(worldAt(h, 260, 166), k.side & 0xFFFFFFu);           // 4 units of side below the face
        EXPECT_EQ(worldAt(h, 260, 170), h.c->black & 0xFFFFFFu);       // then 4 of shadow
        EXPECT_EQ(worldAt(h, 300 - 17, 111), h.c->black & 0xFFFFFFu);  // the arrow, tinted black
        // The face's corners are cut.
        EXPECT_NE(worldAt(h, 247, 58), face & 0xFFFFFFu);
        EXPECT_EQ(worldAt(h, 248, 58), face & 0xFFFFFFu);
        EXPECT_EQ(worldAt(h, 247, 59), face & 0xFFFFFFu);
        const Image& img = h.g->worldImage();
        int tx0 = int(230 - h.g->view.x), tx1 = int(370 - h.g->view.x);
        int ty = int(std::lround(37 - h.g->view.y));
        Rgba light = pyramid ? h.c->dwhite : h.c->white;
        EXPECT_GT(test::countColour(img, light, tx0, ty - 6, tx1, ty + 4), 20);
        EXPECT_GT(test::countColour(img, h.c->black, tx0, ty + 5, tx1, ty + 8), 5);
    }
}

TEST(HudRetryPanel, cut_corner_rectangles_leave_their_four_corner_units_empty) {
    Image img(12, 10);
    Canvas c(img);
    // The coordinates name the first and last units filled, both included: column 9 is drawn and
    // column 10 is not, row 7 is and row 8 is not.
    fillCutCorner(c, 2, 1, 9, 7, kWhite);
    for (auto [x, y] : {std::pair{2, 1}, {9, 1}, {2, 7}, {9, 7}}) EXPECT_EQ(alphaOf(img.at(x, y)), 0);
    for (auto [x, y] : {std::pair{3, 1}, {2, 2}, {8, 7}, {9, 6}, {5, 4}}) EXPECT_EQ(img.at(x, y), kWhite);
    EXPECT_EQ(alphaOf(img.at(10, 4)), 0);
    EXPECT_EQ(alphaOf(img.at(5, 8)), 0);
}

TEST(HudRetryPanel, moles_stay_down_in_their_start_state_while_it_is_up_and_restart_two_frames_after) {
    Instance* mole = nullptr;
    Instance* handler = nullptr;
    HudRoom h({.extra = [&](Game& g) {
        mole = g.create(test::kindOrStandIn("mole", {{"up", 0},
                                                     {"whiten", 0},
                                                     {"hit", 0},
                                                     {"yf", 0},
                                                     {"xscale", 1},
                                                     {"yscale", 1},
                                                     {"xscalespd", 0},
                                                     {"yscalespd", 0},
                                                     {"scalek1", 0},
                                                     {"scalek2", 0},
                                                     {"upbefore", 0}}),
                        80, 90);
        handler = g.create(test::kindOrStandIn("molehandler"), 0, 0);
    }});
    // Writes values unlike the held state, such as yf 4 against 10, so a field that the hold
    // forgets shows up.
    auto disturb = [&] {
        for (const char* f : {"up", "whiten", "hit", "upbefore"}) setField(*mole, f, 1);
        setField(*mole, "yf", 4);
        setField(*mole, "xscale", 1.4);
        setField(*mole, "yscalespd", 0.3);
        setField(*mole, "scalek1", 0.5);
        mole->x = 84;
        mole->y = 70;
    };
    auto expectHeld = [&] {
        for (const char* f : {"up", "whiten", "hit", "upbefore", "xscalespd", "yscalespd"})
            EXPECT_EQ(fieldOf(*mole, f), 0) << f;
        EXPECT_EQ(fieldOf(*mole, "yf"), 10);
        EXPECT_EQ(fieldOf(*mole, "xscale"), 1);
        EXPECT_EQ(fieldOf(*mole, "yscale"), 1);
        EXPECT_EQ(fieldOf(*mole, "scalek1"), 0.2);
        EXPECT_EQ(fieldOf(*mole, "scalek2"), 0.2);
    };
    disturb();
    // Called directly first, to check the hold by itself; the later part reaches the same state
    // through ordinary frames with the panel up.
    holdMoles(*h.g);
    expectHeld();
    EXPECT_EQ(mole->x, 80);
    EXPECT_EQ(mole->y, 90);
    EXPECT_EQ(handler->timers[0], 2);

    outOfStrokes(h);
    disturb();
    h.frame();
    expectHeld();
    // The hold sets this timer to 2 anew in each frame, which is why it does not run down during
    // the frames that follow.
    EXPECT_EQ(handler->timers[0], 2);
    h.frames(5);
    EXPECT_EQ(handler->timers[0], 2);  // held as long as the panel is up
    // All three are cleared together: with overlimit and the strokes still at their limit, the
    // next frame could bring the panel up again and hold the timer at 2.
    h.c->retry = 0;
    h.c->overlimit = 0;
    h.strokes() = 0;
    h.frame();
    EXPECT_EQ(handler->timers[0], 1);
}

TEST(HudTrophyBackdrop, fills_the_panel_right_of_the_course_while_the_trophy_shows) {
    HudRoom h({.room = holeRoom(20), .pixels = true});  // zone 2: a ground unlike the backdrop
    Ball* b = h.ball();
    b->in = 1;
    b->trophychange = 1;
    h.c->vx = 150;
    h.frame();
    EXPECT_NE(worldAt(h, 250, 100), kTrophyBackdrop & 0xFFFFFFu);  // not yet: vx ≤ 198, no hold
    b->trophyhold = 1;
    h.frames(3);
    EXPECT_EQ(worldAt(h, 250, 100), kTrophyBackdrop & 0xFFFFFFu);
    // This is the view's top row, 199 columns from its left edge, so the fill must reach that
    // corner, while room x 199 in the next check still belongs to the course.
    EXPECT_EQ(worldAt(h, h.g->view.x + 199, h.g->view.y), kTrophyBackdrop & 0xFFFFFFu);
    EXPECT_NE(worldAt(h, 199, 100), kTrophyBackdrop & 0xFFFFFFu);
}

}  // namespace
}  // namespace wp
