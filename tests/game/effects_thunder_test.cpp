#include <gtest/gtest.h>

#include <cmath>

#include "core/rooms.h"
#include "effects/thunder.h"
#include "elements_z1_fixture.h"
#include "platform/draw/sprite_bank.h"

namespace wp {
namespace {

using test::all;
using test::cueStarted;
using test::Z1Room;

bool thundered(const Game& g) {
    return cueStarted(g, "thunder1") || cueStarted(g, "thunder2") || cueStarted(g, "thunder3");
}

TEST(Thunder,
     a_flash_runs_frames_0_to_20_in_about_100_frames_with_its_thunder_1_to_20_frames_after_it_starts) {
    Z1Room h("", "Hole12");
    h.frame();
    ASSERT_EQ(all<Thunder>(*h.g).size(), 1u) << "the controller makes the labs' storm";
    Thunder* t = h.g->first<Thunder>();
    EXPECT_GE(t->timers[0], 3 * 60);
    EXPECT_LE(t->timers[0], 10 * 60);
    for (int strike = 0; strike < 6; ++strike) {
        SCOPED_TRACE(strike);
        t->timers[0] = 1;
        h.frame();
        ASSERT_EQ(t->go, 1);
        EXPECT_GE(t->timers[0], 6) << "the next strike";
        EXPECT_LE(t->timers[0], 40 * 60);
        t->timers[0] = 1000;  // no quick second strike over this one
        int soundAt = 0, length = 0, lastFrame = 0;
        std::vector<int> shown;
        for (int f = 1; t->go == 1 && f < 200; ++f) {
            if (int(t->f) != lastFrame || shown.empty()) shown.push_back(int(t->f));
            lastFrame = int(t->f);
            length = f;
            h.frame();
            if (thundered(*h.g) && !soundAt) soundAt = f;
        }
        EXPECT_NEAR(length, 100, 1);
        EXPECT_EQ(shown.front(), 0);
        EXPECT_EQ(shown.back(), 20);
        EXPECT_EQ(shown.size(), 21u) << "every frame of the picture";
        EXPECT_GE(soundAt, 1);
        EXPECT_LE(soundAt, 20);
        EXPECT_EQ(t->f, 0) << "back to the blank frame";
    }
}

TEST(Thunder, only_the_labs_have_it_and_leaving_them_removes_it_at_once) {
    Z1Room h("", "Hole10");
    h.frame();
    EXPECT_EQ(h.g->first<Thunder>(), nullptr);
    h.g->gotoRoom(roomByName("Hole20"));
    // The first frame ends with the room change and the second runs in the new room, where the
    // storm is looked up afresh.
    h.frames(2);
    Thunder* t = h.g->first<Thunder>();
    ASSERT_NE(t, nullptr);
    t->timers[0] = 1;
    // Ten frames into a flash of about 100, so the storm is removed in mid-flash and not after it
    // has finished.
    h.frames(10);
    ASSERT_EQ(t->go, 1) << "a flash in progress";
    h.g->gotoRoom(roomByName("Hole37"));
    h.frame();  // the room changes at the end of this frame
    h.frame();
    EXPECT_EQ(h.g->first<Thunder>(), nullptr);
}

TEST(Thunder, while_a_trophy_is_shown_the_storm_stands_still_and_strikes_no_more) {
    Z1Room h("", "Hole20", [](Game& g) { g.create<Ball>(100, 182); });
    h.frame();
    Thunder* t = h.g->first<Thunder>();
    ASSERT_NE(t, nullptr);
    t->timers[0] = 1;
    h.frames(5);
    double f = t->f;
    h.ball()->trophychange = 1;
    // Both timers are made to run out while the trophy is up. A storm still at work would move the
    // picture, start a sound or set timers[0] to a new delay of at least 6.
    t->timers[0] = 1;
    t->timers[1] = 1;
    bool sound = false;
    for (int i = 0; i < 30; ++i) {
        h.frame();
        sound = sound || thundered(*h.g);
    }
    EXPECT_EQ(t->f, f);
    EXPECT_FALSE(sound);
    EXPECT_EQ(t->timers[0], -1) << "not set again";
}

TEST(Thunder, the_lightning_pictures_are_blank_between_flashes_and_show_a_bolt_in_a_lit_sky) {
    Z1Room h("");
    for (int k = 1; k <= 3; ++k) {
        std::string name = "spr_lightning" + std::to_string(k);
        SCOPED_TRACE(name);
        const Sprite* s = h.g->sprites().find(name);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->frameCount(), kLightningFrames);
        for (Rgba p : s->frame(0).px) ASSERT_EQ(alphaOf(p), 0);
        // The brightest frame: a white channel running down from the top of the sky, over a lit
        // sky that is brighter above than below.
        int channel = 0, topRow = s->height();
        const Image& lit = s->frame(1);
        for (int y = 0; y < lit.h; ++y)
            for (int x = 0; x < lit.w; ++x)
                if (Rgba p = lit.at(x, y); (p & 0xFFFFFFu) == 0xFFFFFFu && alphaOf(p) > 200) {
                    ++channel;
                    topRow = std::min(topRow, y);
                }
        EXPECT_GT(channel, 60);
        EXPECT_EQ(topRow, 0);
        // Column 2 is sampled near the left edge, top row against bottom row, to compare the glow
        // of the sky.
        EXPECT_GT(alphaOf(lit.at(2, 0)), alphaOf(lit.at(2, lit.h - 1)));
        EXPECT_GT(alphaOf(lit.at(2, lit.h - 1)), 0);
        for (Rgba p : s->frame(kLightningFrames - 1).px) ASSERT_EQ(alphaOf(p), 0) << "faded out";
    }
}

}  // namespace
}  // namespace wp
