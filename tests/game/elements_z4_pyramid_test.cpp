#include <gtest/gtest.h>

#include <set>

#include "effects/confetti.h"
#include "effects/dust.h"
#include "elements/pyramid.h"
#include "elements_z1_fixture.h"
#include "hud/restartpress.h"

namespace wp {
namespace {

using test::all;
using test::cueStarted;
using test::Z1Room;

// z4_dark: the tee at (100, 182), the cup at (100, 40), the pyramid and the dark layer, two plates
// and a plate gate, a cover and a spike bed in the top corners.
constexpr Rgba kDay = 0xFFED4029u;

struct PyramidRoom : Z1Room {
    Pyramid* pyr = nullptr;
    // The pyramid is looked up once, at construction. Rebuilding the room makes another one, so a
    // test that restarts the room must look it up again instead of going on with pyr.
    explicit PyramidRoom(const char* room) : Z1Room("z4_dark.tmj", room) { pyr = g->first<Pyramid>(); }
    // Runs frames until the pyramid has lifted off; returns how many.
    int toLiftoff() {
        int n = 0;
        // The limit of 200 keeps a pyramid that stays down from hanging the run; lift-off is due
        // after 60.
        while (pyr->liftoff == 0 && n < 200) {
            frame();
            ++n;
        }
        return n;
    }
};

TEST(Z4Pyramid, stands_60_frames_lifts_off_with_its_sound_and_126_puffs_and_hangs_far_above_in_the_night) {
    for (const char* room : {"Hole65", "Hole63"}) {
        SCOPED_TRACE(room);
        PyramidRoom h(room);
        ASSERT_NE(h.pyr, nullptr);
        Pyramidfloor* floor = h.g->first<Pyramidfloor>();
        EXPECT_EQ(floor != nullptr, std::string(room) == "Hole63")
            << "only the first dark hole has the floor pictures";
        EXPECT_EQ(h.pyr->y, 33);
        h.frames(59);
        EXPECT_EQ(h.pyr->grounded, 1);
        EXPECT_EQ(h.g->count<Dust>(), 0);
        h.frame();
        EXPECT_EQ(h.pyr->liftoff, 1) << "60 frames into the hole";
        EXPECT_EQ(h.pyr->grounded, 0);
        EXPECT_TRUE(cueStarted(*h.g, "pyramidliftoff"));
        EXPECT_EQ(h.g->count<Dust>(), 36 + 36 + 27 + 27);
        h.frames(300);
        EXPECT_EQ(h.pyr->spd, 0);
        EXPECT_NEAR(h.pyr->y, -363.9, 1e-6) << "braked once its centre passed -100";
        EXPECT_EQ(h.g->background, h.c->dgrey);
        if (floor) {
            EXPECT_EQ(floor->night, 1);
        }
    }
}

TEST(Z4Pyramid,
     a_ball_sunk_while_it_stands_rises_or_hangs_brings_it_down_once_and_the_hole_clears_30_frames_after) {
    struct Case {
        const char* when;
        int sinkAt;  // frames into the hole
    };
    for (Case k : {Case{"standing", 20}, Case{"rising", 80}, Case{"hanging", 400}}) {
        SCOPED_TRACE(k.when);
        PyramidRoom h("Hole65");
        h.frames(k.sinkAt);
        double before = h.pyr->spd;
        h.ball()->in = 1;
        h.frame();
        if (h.pyr->grounded == 0) {
            EXPECT_NEAR(h.pyr->spd, before + 0.2, 1e-9) << "the fall starts from the speed it had";
        }
        int landings = 0, landedAt = -1, clearedAt = -1;
        bool landSound = cueStarted(*h.g, "pyramidland");
        for (int f = 1; f <= 300 && clearedAt < 0; ++f) {
            bool wasGrounded = h.pyr->grounded == 1 && h.pyr->liftoff == 1;
            h.frame();
            landSound = landSound || cueStarted(*h.g, "pyramidland");
            if (!wasGrounded && h.pyr->grounded == 1 && h.pyr->liftoff == 1) {
                ++landings;
                landedAt = f;
                EXPECT_EQ(h.c->sh, 3) << "the landing shakes by 3";
                EXPECT_EQ(h.pyr->y, 33);
                EXPECT_EQ(h.g->background, kDay);
            }
            if (h.pyr->cleared == 1) clearedAt = f;
        }
        EXPECT_EQ(landings, 1);
        EXPECT_EQ(clearedAt - landedAt, 30);
        EXPECT_EQ(landSound, std::string(k.when) != "standing") << "heard while it falls past the view";
    }
}

TEST(Z4Pyramid, a_pause_menu_restart_starts_it_hanging_in_silence_and_the_out_of_strokes_reset_leaves_it) {
    PyramidRoom h("Hole66");
    InstanceId before = h.pyr->id;
    h.c->restart = 1;
    h.g->restartRoom();
    h.frame();
    Pyramid* p = h.g->first<Pyramid>();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->id, before) << "the room was built again";
    EXPECT_EQ(h.c->restart, 0) << "the flag is taken";
    EXPECT_EQ(p->grounded, 0);
    EXPECT_EQ(p->liftoff, 1);
    bool liftSound = false;
    for (int f = 0; f < 100; ++f) {
        h.frame();
        liftSound = liftSound || cueStarted(*h.g, "pyramidliftoff");
    }
    EXPECT_FALSE(liftSound);
    EXPECT_EQ(h.g->count<Dust>(), 0);
    EXPECT_EQ(p->y, -267) << "it hangs where it was made";

    double y = p->y, spd = p->spd;
    restartpress(*h.g);
    EXPECT_EQ(p->y, y);
    EXPECT_EQ(p->spd, spd);
    EXPECT_EQ(p->grounded, 0);
}

TEST(
    Z4Pyramid,
    the_last_hole_lands_with_victory_shakes_100_frames_from_1_5_to_1_with_200_confetti_and_clears_240_after) {
    PyramidRoom h("Hole72");
    h.toLiftoff();
    h.frames(200);
    // The last putt up the chute into the cup on the pyramid top.
    Ball* b = h.ball();
    b->x = 100;
    b->y = 50;
    h.roll(3, 90);
    ASSERT_TRUE(h.until([&] { return b->in == 1; }, 20));
    EXPECT_EQ(h.pyr->earthquake, 1);
    ASSERT_TRUE(h.until([&] { return h.pyr->grounded == 1; }, 200));
    EXPECT_TRUE(cueStarted(*h.g, "victory"));
    // The quake runs from the landing frame on; confetti told apart by id, as pieces fall away.
    std::set<std::uint64_t> confetti;
    std::vector<double> shakes;
    auto look = [&] {
        if (h.pyr->eq > 0) shakes.push_back(h.c->sh);
        for (Confetti* c : all<Confetti>(*h.g)) confetti.insert(c->id.number());
    };
    look();
    int clearedAfter = 0;
    for (int f = 1; f <= 300 && h.pyr->cleared == 0; ++f) {
        h.frame();
        look();
        clearedAfter = f;
    }
    EXPECT_EQ(clearedAfter, 240);
    EXPECT_EQ(confetti.size(), 200u);
    ASSERT_EQ(shakes.size(), 100u);
    EXPECT_NEAR(shakes.front(), 1.495, 1e-9);
    EXPECT_NEAR(shakes.back(), 1.0, 1e-9);
    for (std::size_t i = 1; i < shakes.size(); ++i) EXPECT_LT(shakes[i], shakes[i - 1]);
    EXPECT_EQ(h.pyr->eq, 0);
}

}  // namespace
}  // namespace wp
