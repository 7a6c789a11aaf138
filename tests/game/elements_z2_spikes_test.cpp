#include <gtest/gtest.h>

#include "elements/key.h"
#include "elements/spikes.h"
#include "elements_z1_fixture.h"

namespace wp {
namespace {

using test::all;
using test::cueStarted;
using test::Z1Room;

// z2_spikes: a bed across x 60-140, y 60-80; one tile at (160, 100) behind a wall at y 112-120;
// the tee at (100, 182).
struct SpikeCase {
    const char* room;
    bool key;             // the hole has a key
    double safeX, safeY;  // where the ball last lay safe before the shot
    double strokesAfter;  // of 2
    bool ballAtSafe;      // the new ball starts where the old one last lay safe (else the tee)
};

TEST(Z2Spikes, a_ball_lost_to_spikes_starts_again_by_the_holes_rules) {
    const SpikeCase cases[] = {
        {"Hole11_1", false, 100, 182, 0, true},  // from the tee in a hole without keys: no strokes
        {"Hole11_1", true, 100, 182, 2, true},   // keys keep the strokes
        {"Hole11_1", false, 100, 120, 2, true},  // from further on: back there, strokes kept
        {"Hole20", true, 100, 120, 0, false},    // the closing hole starts again
        {"Hole71", false, 100, 120, 0, false},
    };
    for (const SpikeCase& k : cases) {
        SCOPED_TRACE(std::string(k.room) + (k.key ? " with a key" : "") + " from y " +
                     std::to_string(k.safeY));
        Key* key = nullptr;
        Z1Room h("z2_spikes.tmj", k.room, [&](Game& g) {
            if (k.key) key = g.create<Key>(30, 150);
        });
        h.frame();
        if (key) key->x += 400;  // struck: a restart puts it back
        h.strokes() = 2;
        Ball* b = h.ball();
        b->x = b->lsx = k.safeX;
        b->y = b->lsy = k.safeY;
        h.roll(4, 90);
        InstanceId lost = b->id;
        ASSERT_TRUE(h.until([&] { return h.g->find(lost) == nullptr; }, 60));
        EXPECT_TRUE(cueStarted(*h.g, "spiked"));
        EXPECT_EQ(h.c->sh, 2);
        Ball* fresh = h.ball();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->x, k.ballAtSafe ? k.safeX : 100);
        EXPECT_EQ(fresh->y, k.ballAtSafe ? k.safeY : 182);
        EXPECT_EQ(fresh->lsx, fresh->x);
        EXPECT_EQ(h.strokes(), k.strokesAfter);
        if (key) {
            EXPECT_EQ(key->x == key->xstart, !k.ballAtSafe) << "only a restart puts the key back";
        }
    }
}

TEST(Z2Spikes, spikes_behind_a_wall_on_this_frames_path_do_no_harm) {
    Z1Room h("z2_spikes.tmj", "Hole11_1");
    h.frame();
    Ball* b = h.ball();
    b->x = 160;
    b->y = 130;
    // Fast enough that this frame's path runs through the wall onto the tile behind it.
    h.roll(25, 90);
    InstanceId id = b->id;
    h.frame();
    ASSERT_EQ(h.g->find(id), b) << "the wall comes first: the ball is not lost";
    EXPECT_FALSE(cueStarted(*h.g, "spiked"));
    EXPECT_EQ(b->v_dir, 270) << "it bounces off the wall instead";
}

TEST(Z2Spikes, take_their_look_from_the_zone_and_keep_no_state) {
    struct Look {
        const char* room;
        double frame, depth;
    };
    for (Look k : {Look{"Hole11_1", 0, 47}, Look{"Hole45", 1, 47}, Look{"Hole57", 2, 1}}) {
        Z1Room h("z2_spikes.tmj", k.room);
        std::vector<Spikes*> spikes = all<Spikes>(*h.g);
        ASSERT_EQ(spikes.size(), 2u) << k.room;
        for (Spikes* s : spikes) {
            EXPECT_EQ(s->frame, k.frame) << k.room;
            EXPECT_EQ(s->depth, k.depth) << k.room;
            EXPECT_EQ(s->restartOrder(), RestartOrder::None);
        }
    }
}

}  // namespace
}  // namespace wp
