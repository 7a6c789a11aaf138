#include <gtest/gtest.h>

#include "elements/gate1.h"
#include "elements/key.h"
#include "elements/shadow.h"
#include "elements_z1_fixture.h"
#include "hud/restartpress.h"
#include "named_fields.h"
#include "platform/draw/sprite_bank.h"

namespace wp {
namespace {

using test::all;
using test::cueCount;
using test::cueStarted;
using test::Z1Room;

// z1_keys: a hedge across y 95..105 with the key gate in its 30-unit gap at x 85, keys at
// (50, 150) and (150, 150), the cup above.
constexpr double kGateX = 85;

TEST(Z1Keys, two_keys_open_the_gate_in_the_frame_after_the_second_is_struck_with_one_unlockgate) {
    // A second gate made after the ball steps after it: both gates still wait for the next frame.
    Z1Room h("z1_keys.tmj", "Hole1", [](Game& g) { g.create<Gate1>(kGateX, 140); });
    h.frame();
    std::vector<Key*> keys = all<Key>(*h.g);
    std::vector<Gate1*> gates = all<Gate1>(*h.g);
    ASSERT_EQ(keys.size(), 2u);
    ASSERT_EQ(gates.size(), 2u);
    Ball* b = h.ball();
    b->x = 30;
    b->y = 150;
    h.roll(5, 0);
    int unlocks = 0;
    ASSERT_TRUE(h.until([&] {
        unlocks += cueCount(*h.g, "unlockgate");
        return keys[0]->unlocked == 1;
    }));
    EXPECT_EQ(b->h_dir, 0) << "a key is no wall";
    EXPECT_EQ(keys[1]->unlocked, 0);
    ASSERT_TRUE(h.until([&] {
        unlocks += cueCount(*h.g, "unlockgate");
        return keys[1]->unlocked == 1;
    }));
    EXPECT_EQ(unlocks, 0);
    for (Gate1* gate : gates) {
        EXPECT_EQ(gate->x, kGateX) << "not in the frame of the strike";
        EXPECT_EQ(gate->open, 0);
    }
    h.frame();
    for (Gate1* gate : gates) {
        EXPECT_EQ(gate->x, kOffCourseX);
        EXPECT_EQ(gate->open, 1);
        EXPECT_EQ(gate->car, 0);
    }
    EXPECT_EQ(cueCount(*h.g, "unlockgate"), 2) << "one for each gate, once";
    h.frames(20);
    EXPECT_EQ(cueCount(*h.g, "unlockgate"), 0);
    EXPECT_EQ(gates[0]->incr, kGateHeight) << "the picture has sunk";
}

TEST(Z1Keys, a_key_gate_in_a_hole_without_keys_is_removed_in_its_first_frame) {
    Z1Room h("z1_gate.tmj");
    Gate1* gate = h.g->first<Gate1>();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->x, kGateX);
    h.frame();
    EXPECT_EQ(gate->x, kOffCourseX);
    EXPECT_EQ(gate->open, 1);
    EXPECT_TRUE(cueStarted(*h.g, "unlockgate"));
}

TEST(Z1Keys, a_struck_key_flashes_for_5_frames_and_then_leaves_the_course) {
    Z1Room h("z1_keys.tmj");
    h.frame();
    Key* k = all<Key>(*h.g)[0];
    Ball* b = h.ball();
    b->x = 40;
    b->y = 150;
    h.roll(3, 0);
    ASSERT_TRUE(h.until([&] { return k->unlocked == 1; }));
    EXPECT_EQ(k->whiten, 1);
    // After the strike's frame the key stays white at x 50 for 4 more frames; the 5th clears
    // whiten and moves it 400 to the left, to -350.
    h.frames(4);
    EXPECT_EQ(k->whiten, 1);
    EXPECT_EQ(k->x, 50);
    h.frame();
    EXPECT_EQ(k->whiten, 0);
    EXPECT_EQ(k->x, 50 - 400);
}

TEST(Z1Keys, the_ball_sounds_keyhit1_keyhit2_then_keyhit3_for_every_further_key) {
    // Four keys on one line: the map's two and two more between them.
    Z1Room h("z1_keys.tmj", "Hole1", [](Game& g) {
        // With the map's keys at x 50 and 150 this makes four on the ball's line, at 50, 80, 110
        // and 150: one more than there are different cues, so the last cue has to repeat.
        g.create<Key>(80, 150);
        g.create<Key>(110, 150);
    });
    h.frame();
    Ball* b = h.ball();
    b->x = 30;
    b->y = 150;
    h.roll(5, 0);
    std::vector<std::string> heard;
    h.until([&] {
        // Cues are gathered in the order they start. The rfind call with position 0 is a prefix
        // test, so it takes in keyhit and its numbered forms and skips other sounds.
        for (const std::string& cue : h.g->soundsStarted())
            if (cue.rfind("keyhit", 0) == 0) heard.push_back(cue);
        return heard.size() == 4;
    });
    EXPECT_EQ(heard, (std::vector<std::string>{"keyhit1", "keyhit2", "keyhit3", "keyhit3"}));
    EXPECT_EQ(b->keysound, 3);
}

TEST(Z1Keys, another_hitters_strike_sounds_by_the_balls_count) {
    Z1Room h("z1_keys.tmj");
    h.frame();
    std::vector<Key*> keys = all<Key>(*h.g);
    double otherCount = 0;
    strikeKey(*keys[0], otherCount);
    h.frame();
    EXPECT_TRUE(cueStarted(*h.g, "keyhit")) << "the ball has struck none";
    EXPECT_EQ(otherCount, 1);
    EXPECT_EQ(h.ball()->keysound, 0);
}

TEST(Z1Keys, a_closed_key_gate_stops_the_ball_as_a_wall) {
    Z1Room h("z1_keys.tmj");
    h.frame();
    Ball* b = h.ball();
    b->x = 100;
    b->y = 130;
    h.roll(3, 90);
    // The gate fills the gap from x 85 to 115, so a ball going up at x 100 meets it near the
    // middle. It has 25 units to go to the hedge's lower edge at 105, about 9 frames at speed 3,
    // well inside the limit of 60.
    ASSERT_TRUE(h.until([&] { return b->v_dir != 90; }, 60));
    EXPECT_EQ(b->v_dir, 270);
    EXPECT_GT(b->y, 105);
}

TEST(Z1Keys, in_hole48_the_key_gate_follows_no_key_and_a_spring_opens_it_until_the_restart) {
    Z1Room h("z1_gate.tmj", "Hole48", [&](Game& g) {
        g.create<Key>(60, 150);  // keys play no part here
    });
    Gate1* gate = h.g->first<Gate1>();
    h.frames(3);
    EXPECT_EQ(gate->x, kGateX);
    EXPECT_EQ(gate->open, 0);
    gate->openBySpring();
    h.frame();
    EXPECT_EQ(gate->x, kOffCourseX);
    EXPECT_EQ(gate->open, 1);
    EXPECT_FALSE(cueStarted(*h.g, "unlockgate"));
    h.frames(3);
    EXPECT_EQ(gate->x, kOffCourseX);
    restartpress(*h.g);
    EXPECT_EQ(gate->x, kGateX);
    EXPECT_EQ(gate->open, 0);
}

TEST(Z1Keys, keys_take_their_orientation_from_the_map_and_their_colours_from_the_zone) {
    struct Case {
        const char* room;
        int first, second;
    };
    // The expected frames lie in blocks of four, one block for each zone, and the turn picks the
    // frame inside the block: Hole11_2 starts at 4, so its unturned key shows 4 and the turned one
    // 4 + 1 = 5.
    for (Case k :
         {Case{"Hole2", 0, 1}, Case{"Hole11_2", 4, 5}, Case{"Hole44", 8, 9}, Case{"Hole58", 12, 13}}) {
        Z1Room h("z1_keys.tmj", k.room);
        std::vector<Key*> keys = all<Key>(*h.g);
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_EQ(keys[0]->frame, k.first) << k.room;
        EXPECT_EQ(keys[1]->frame, k.second) << k.room << ": turned a quarter counter-clockwise";
        // The frame already shows the turn, so rotation has to read 0; a leftover angle would turn
        // the picture a second time.
        EXPECT_EQ(keys[1]->rotation, 0);
    }
    Z1Room cove("z1_gate.tmj", "Hole51");
    ASSERT_NE(cove.g->first<Gate1>()->sprite, nullptr);
    EXPECT_EQ(cove.g->first<Gate1>()->sprite->name, "spr_keygate2");
}

TEST(Z1Keys, restartpress_puts_keys_and_gates_back_closed) {
    Z1Room h("z1_keys.tmj");
    h.frame();
    std::vector<Key*> keys = all<Key>(*h.g);
    for (Key* k : keys) strikeKey(*k, h.ball()->keysound);
    // Twelve frames outlast the 5-frame flash, so the restart is tried on keys that have really
    // left the course as well as on an open gate.
    h.frames(12);
    Gate1* gate = h.g->first<Gate1>();
    ASSERT_EQ(gate->x, kOffCourseX);
    ASSERT_EQ(keys[0]->x, 50 - 400);
    restartpress(*h.g);
    for (Key* k : keys) {
        EXPECT_EQ(k->x, k->xstart);
        EXPECT_EQ(k->unlocked, 0);
    }
    EXPECT_EQ(gate->x, kGateX);
    EXPECT_EQ(gate->incr, 0);
    h.frames(3);
    EXPECT_EQ(gate->x, kGateX) << "locked keys hold it shut again";
    EXPECT_EQ(gate->open, 0);
}

// The shadow layer under a key gate in the first zone: a band of the gate in the palette's white,
// 5 units high while the gate stands, gone once it has sunk.
TEST(Z1Keys, the_gate_shadow_shrinks_away_as_the_gate_sinks) {
    Z1Room h("z1_keys.tmj", "Hole1", {}, true);
    h.frame();
    ASSERT_NE(h.g->first<Shadow>(), nullptr) << "the cup makes the shadow layer";
    // Counts the white pixels in one column of the drawn image, at world x 85 + 6 = 91, inside the
    // gate's width. Seven rows from y 106 are read, two more than the full band, so a band that is
    // too tall would show up. Subtracting the view's corner turns world positions into image
    // pixels.
    auto bandRows = [&] {
        const Image& img = h.g->worldImage();
        int n = 0;
        int col = int(kGateX + 6 - h.g->view.x);
        for (double y = 106; y < 113; ++y) n += img.at(col, int(y - h.g->view.y)) == h.c->white;
        return n;
    };
    EXPECT_EQ(bandRows(), 5);
    for (Key* k : all<Key>(*h.g)) strikeKey(*k, h.ball()->keysound);
    // Three frames after the strikes the band is caught part way, between 5 rows and none; five
    // frames later it has to be gone.
    h.frames(3);
    EXPECT_LT(bandRows(), 5);
    EXPECT_GT(bandRows(), 0);
    h.frames(5);
    EXPECT_EQ(bandRows(), 0);
}

TEST(Z1Art, every_sprite_the_first_zones_mechanisms_draw_exists_with_its_frames) {
    Z1Room h("");
    struct Art {
        const char* name;
        int frames;
    };
    for (Art a : {Art{"spr_keysdraw", 16},
                  {"spr_keygate", 4},
                  {"spr_keygate2", 1},
                  {"spr_c1s1", 90},
                  {"spr_c2s1", 90},
                  {"spr_c3s1", 90},
                  {"spr_c4s1", 90},
                  {"spr_golfcart", 11},
                  {"spr_bigcart", 21},
                  {"spr_bigcart2d", 21},
                  {"spr_bowlingpin", 1},
                  {"spr_mole", 1},
                  {"spr_moleface", 1},
                  {"spr_bigmole", 9},
                  {"spr_blade", 1},
                  {"spr_blade2", 1}}) {
        const Sprite* s = h.g->sprites().find(a.name);
        ASSERT_NE(s, nullptr) << a.name;
        EXPECT_EQ(s->frameCount(), a.frames) << a.name;
    }
    // The flag's shadow turns with the sun from hole to hole.
    const Sprite& flag = h.g->sprites().get("spr_c1s1");
    // Frames come in groups of kFlagShadowPhases, so this index is the first phase of the 18th
    // group. Both frames are at the same point of the wave, and the difference between them is the
    // shadow's.
    EXPECT_NE(flag.frame(0).px, flag.frame(kFlagShadowPhases * 17).px);
    EXPECT_NE(flag.frame(0).px, flag.frame(1).px) << "and waves";
}

}  // namespace
}  // namespace wp
