#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "elements/gate1.h"
#include "elements/mole.h"
#include "elements/molehandler.h"
#include "elements_z1_fixture.h"

namespace wp {
namespace {

using test::all;
using test::cueStarted;
using test::Z1Room;

// z1_moles: the row moles at (75, 100), (100, 100), (125, 100) in a neck of the hedge, four
// extra moles on the cup's green, and their handler.
struct MoleRoom : Z1Room {
    Molehandler* handler = nullptr;
    std::vector<Mole*> rows, moles;
    MoleRoom() : Z1Room("z1_moles.tmj") {
        handler = g->first<Molehandler>();
        moles = all<Mole>(*g);
        // The handler refers to its row by instance id. The lookups keep the order first, second,
        // third, so rows[1] is the handler's second; moles holds these three too, along with the
        // extras.
        for (InstanceId id : {handler->first, handler->second, handler->third})
            rows.push_back(g->get<Mole>(id));
    }
    // Runs frames up to and including the next deal.
    void nextDeal() {
        // Stops with one tick left, so that the single frame after it is the deal. The limit is a
        // full turn plus 5 frames of slack.
        until([&] { return handler->timers[0] == 1; }, kMoleTurnFrames + 5);
        frame();
    }
    int rowsUp() const {
        int n = 0;
        for (Mole* m : rows) n += m->up == 1;
        return n;
    }
};

TEST(Z1Moles, every_deal_puts_exactly_one_row_mole_up_while_the_ball_is_away) {
    MoleRoom h;
    ASSERT_EQ(h.rows.size(), 3u);
    for (Mole* m : h.rows) ASSERT_NE(m, nullptr);
    int extrasUp = 0;
    for (int deal = 0; deal < 24; ++deal) {
        h.nextDeal();
        EXPECT_EQ(h.rowsUp(), 1) << "deal " << deal;
        for (Mole* m : h.moles)
            extrasUp += m->up == 1 && std::find(h.rows.begin(), h.rows.end(), m) == h.rows.end();
        // The deal has changed only the up flags so far; this frame moves the moles, to their
        // start when up and to kOffCourseX when down.
        h.frame();
        for (Mole* m : h.moles) EXPECT_EQ(m->x, m->up == 1 ? m->xstart : kOffCourseX);
    }
    // Two extras a deal over 24 deals would give about 48, so asking for more than 24 leaves a
    // wide margin for chance.
    EXPECT_GT(extrasUp, 24) << "about two of the four extras come up at each deal";
}

TEST(Z1Moles, a_mole_never_rises_under_the_ball_and_its_row_may_then_have_none_up) {
    MoleRoom h;
    Mole* under = h.rows[1];
    Ball* b = h.ball();
    int noneUp = 0;
    for (int deal = 0; deal < 40; ++deal) {
        // The ball waits just below the middle row mole, inside its 10-unit square.
        b->x = under->xstart + 3;
        b->y = under->ystart + 9;
        // The ball is put back and stopped before each deal, as a row mole coming up could
        // otherwise push it out of the square.
        b->hspd = b->vspd = 0;
        h.until([&] { return h.handler->timers[0] == 1; }, kMoleTurnFrames + 5);
        double before = under->up;
        h.frame();
        // A mole that was already up may stay up under the ball; what is ruled out is the change
        // from down to up.
        if (before == 0) {
            EXPECT_EQ(under->up, 0) << "deal " << deal;
        }
        int up = h.rowsUp();
        EXPECT_LE(up, 1);
        if (up == 0) {
            ++noneUp;
            EXPECT_EQ(before, 0) << "only the chosen mole, down under the ball, leaves its row empty";
        }
    }
    // Makes sure the empty row came up at least once in the 40 deals, or the check inside the loop
    // would have proved nothing.
    EXPECT_GT(noneUp, 0);
}

TEST(Z1Moles, a_deal_sounds_what_came_up_and_what_went_down) {
    MoleRoom h;
    for (int deal = 0; deal < 30; ++deal) {
        h.until([&] { return h.handler->timers[0] == 1; }, kMoleTurnFrames + 5);
        std::vector<double> before;
        for (Mole* m : h.moles) before.push_back(m->up);
        h.frame();
        bool rose = false, fell = false;
        for (std::size_t i = 0; i < h.moles.size(); ++i) {
            rose = rose || (h.moles[i]->up == 1 && before[i] == 0);
            fell = fell || (h.moles[i]->up == 0 && before[i] == 1);
        }
        EXPECT_EQ(cueStarted(*h.g, "molemove"), rose) << deal;
        EXPECT_EQ(cueStarted(*h.g, "moledown"), fell) << deal;
    }
}

TEST(Z1Moles, a_mole_springs_out_of_the_ground_past_full_height_and_settles) {
    MoleRoom h;
    Mole* m = nullptr;
    for (int deal = 0; deal < 20 && !m; ++deal) {
        std::vector<double> before;
        for (Mole* x : h.moles) before.push_back(x->up);
        h.nextDeal();
        // Takes a mole that has just gone from down to up; one that was up before would already be
        // part way through its spring or at rest.
        for (std::size_t i = 0; i < h.moles.size(); ++i)
            if (h.moles[i]->up == 1 && before[i] == 0) m = h.moles[i];
    }
    ASSERT_NE(m, nullptr);
    // The deal's frame drew it once already.
    EXPECT_NEAR(m->xscale, 0.44, 1e-9);
    h.frames(4);
    EXPECT_NEAR(m->xscale, 1.641, 1e-3) << "its 5th frame";
    h.frames(60);
    EXPECT_NEAR(m->xscale, 1, 0.01);
}

TEST(Z1Moles, a_whacked_mole_is_gone_for_the_attempt) {
    MoleRoom h;
    h.nextDeal();
    Mole* m = nullptr;
    for (Mole* r : h.rows)
        if (r->up == 1) m = r;
    ASSERT_NE(m, nullptr);
    h.frame();
    Ball* b = h.ball();
    b->x = m->xstart;
    b->y = m->ystart + 20;
    h.roll(2, 90);
    ASSERT_TRUE(h.until([&] { return m->hit == 1; }, 30));
    EXPECT_TRUE(cueStarted(*h.g, "molewhack"));
    EXPECT_EQ(m->whiten, 1);
    EXPECT_EQ(b->v_dir, 270) << "a mole that is up stops the ball";
    h.frames(5);
    EXPECT_EQ(m->x, m->xstart + 300);
    EXPECT_EQ(m->whiten, 0);
    for (int deal = 0; deal < 12; ++deal) {
        h.nextDeal();
        h.frame();
        EXPECT_EQ(m->x, m->xstart + 300) << "deal " << deal;
    }
}

TEST(Z1Moles, the_out_of_strokes_panel_holds_the_moles_down_and_still_and_they_pop_again_2_frames_after) {
    MoleRoom h;
    h.nextDeal();
    h.frame();
    Mole* whacked = nullptr;
    for (Mole* m : h.moles)
        if (m->up == 1) whacked = m;
    ASSERT_NE(whacked, nullptr);
    whackMole(*whacked);
    // One frame more than the 5 after which a whacked mole has left the course.
    h.frames(6);
    ASSERT_EQ(whacked->x, whacked->xstart + 300);
    h.strokes() = h.c->par() + 4;
    h.c->overlimit = 1;
    h.c->retry = 1;
    for (int f = 0; f < 400; ++f) {
        h.frame();
        for (Mole* m : h.moles) {
            EXPECT_EQ(m->up, 0);
            EXPECT_EQ(m->hit, 0);
            EXPECT_EQ(m->whiten, 0);
            EXPECT_EQ(m->xscale, 1) << "still";
        }
        // The timer is held at 2 while the panel is up. The frame that clears retry counts it to
        // 1, and the next one deals and sets it to kMoleTurnFrames.
        EXPECT_EQ(h.handler->timers[0], 2);
    }
    // The panel goes as the game ends it: the reset's countdown clears the flags.
    h.strokes() = 0;
    h.c->timers[Controller::kTimerRetryEnd] = 1;
    h.frame();
    ASSERT_EQ(h.c->retry, 0);
    EXPECT_EQ(h.handler->timers[0], 1);
    h.frame();
    EXPECT_EQ(h.handler->timers[0], kMoleTurnFrames) << "the deal comes 2 frames after the panel went";
    EXPECT_EQ(h.rowsUp(), 1);
    h.frame();
    EXPECT_EQ(whacked->hit, 0);
    EXPECT_EQ(whacked->x, whacked->up == 1 ? whacked->xstart : kOffCourseX)
        << "the whacked mole is back in play";
}

}  // namespace
}  // namespace wp
