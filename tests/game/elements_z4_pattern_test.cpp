#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ball/ball_lost.h"
#include "elements/gate1.h"
#include "elements/patterngate.h"
#include "elements/patternhandler.h"
#include "elements/patternplate.h"
#include "elements_z4_fixture.h"
#include "hud/restartpress.h"
#include "platform/draw/sprite_bank.h"

namespace wp {
namespace {

using test::cueCount;
using test::cueStarted;
using test::Z1Room;

// z4_pattern (as Hole64), walls in both phases alike: the ball's pattern plates pl1 (100, 140), pl2 (50,
// 100), pl3 (100, 60) and pl4 (150, 100); the pattern gate in a 70-unit gap of a wall across y 30..40 (its
// point at (85, 45)); the handler; the tee at (100, 182).
constexpr double kGateX = 85;

struct PatternRoom : Z1Room {
    Patternhandler* handler = nullptr;
    Patterngate* gate = nullptr;
    explicit PatternRoom(bool pixels = false) : Z1Room("z4_pattern.tmj", "Hole64", {}, pixels, true) {
        handler = g->first<Patternhandler>();
        gate = g->first<Patterngate>();
    }
    Patternplate* pl(int k) const { return patternPlate(*g, *ball(), k); }
    // Sets the ball down at rest on a point for the next frame.
    void put(double x, double y) {
        Ball* b = ball();
        b->x = x;
        b->y = y;
        b->hspd = b->vspd = 0;
    }
    void onPlate(int k) { put(pl(k)->x, pl(k)->y); }
    bool waitForDemonstration() {
        return until([&] { return handler->ready == 1; }, 400);
    }
    std::vector<std::string> notesNow() const {
        std::vector<std::string> out;
        for (const char* n : {"note1", "note2", "note3", "note4"})
            if (cueStarted(*g, n)) out.push_back(n);
        return out;
    }
};

TEST(Z4Pattern, the_demonstration_plays_pl1_pl2_pl4_pl1_from_frame_120_and_blocks_shots_until_it_ends) {
    PatternRoom h;
    ASSERT_NE(h.handler, nullptr);
    ASSERT_NE(h.pl(4), nullptr);
    struct Note {
        int frame;
        std::string note;
        int pressed;  // the plate down after that frame (0: none)
    };
    std::vector<Note> heard;
    int readyAt = 0;
    h.putt(0, -40);  // tried before the pattern: frames 1 to 42
    for (int f = 43; f <= 320 && !readyAt; ++f) {
        h.frame();
        if (h.handler->ready == 1) readyAt = f;
        for (const std::string& n : h.notesNow()) {
            int down = 0;
            for (int k = 1; k <= 4; ++k)
                if (h.pl(k)->pressed == 1) down = down ? -1 : k;
            heard.push_back({f, n, down});
        }
        if (!readyAt) {
            ASSERT_EQ(h.ball()->go, 0) << f;
        }
    }
    EXPECT_EQ(h.strokes(), 0) << "no putt while the pattern plays";
    ASSERT_EQ(heard.size(), 4u);
    const int first = heard[0].frame;
    EXPECT_EQ(first, 120);
    const Note want[4] = {
        {first, "note1", 1}, {first + 40, "note2", 2}, {first + 80, "note4", 4}, {first + 120, "note1", 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(heard[std::size_t(i)].frame, want[i].frame) << i;
        EXPECT_EQ(heard[std::size_t(i)].note, want[i].note) << i;
        EXPECT_EQ(heard[std::size_t(i)].pressed, want[i].pressed) << i;
    }
    EXPECT_EQ(readyAt, first + 160);
    EXPECT_EQ(h.ball()->go, 1);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(h.pl(k)->pressed, 0) << k;
}

TEST(Z4Pattern, only_pl1_pl2_pl4_pl1_opens_the_gate_and_any_other_plate_loses_the_ball) {
    struct Case {
        const char* what;
        std::vector<int> plates;
        bool lost;  // on the last plate
    };
    for (const Case& k : {Case{"the sequence", {1, 2, 4, 1}, false}, Case{"pl3 first", {3}, true},
                          Case{"pl2 first", {2}, true}, Case{"pl1 again at once", {1, 1}, true},
                          Case{"pl3 before the end", {1, 2, 4, 3}, true}}) {
        SCOPED_TRACE(k.what);
        PatternRoom h;
        ASSERT_TRUE(h.waitForDemonstration());
        h.strokes() = 2;
        std::vector<std::string> notes;
        int unlocks = 0;
        for (std::size_t i = 0; i < k.plates.size(); ++i) {
            Ball* before = h.ball();
            h.onPlate(k.plates[i]);
            h.frame();
            unlocks += cueCount(*h.g, "unlockgate");
            bool last = i + 1 == k.plates.size();
            if (last && k.lost) {
                EXPECT_NE(h.ball(), before);
                EXPECT_TRUE(cueStarted(*h.g, "spiked"));
                EXPECT_EQ(h.ball()->x, 100);
                EXPECT_EQ(h.ball()->y, 182);
                EXPECT_EQ(h.ball()->pln, 0);
                EXPECT_EQ(h.strokes(), 2) << "the stroke count stays";
                EXPECT_EQ(h.pl(1), h.g->first<Patternplate>()) << "the new ball knows the plates";
                break;
            }
            ASSERT_EQ(h.ball(), before);
            EXPECT_EQ(h.pl(k.plates[i])->pressed, 1);
            EXPECT_TRUE(cueStarted(*h.g, "platepush"));
            for (const std::string& n : h.notesNow()) notes.push_back(n);
            h.put(100, 182);
            h.frame();
            EXPECT_EQ(h.pl(k.plates[i])->pressed, 0);
            EXPECT_TRUE(cueStarted(*h.g, "platerelease"));
            unlocks += cueCount(*h.g, "unlockgate");
        }
        if (k.lost) {
            EXPECT_EQ(h.gate->open, 0);
            continue;
        }
        EXPECT_EQ(notes, (std::vector<std::string>{"note1", "note2", "note4", "note1"}));
        for (int f = 0; f < 10; ++f) {
            h.frame();
            unlocks += cueCount(*h.g, "unlockgate");
        }
        EXPECT_EQ(unlocks, 1);
        EXPECT_EQ(h.gate->x, kOffCourseX);
        // Solved, any plate just presses.
        Ball* b = h.ball();
        h.onPlate(3);
        h.frame();
        EXPECT_EQ(h.ball(), b);
        EXPECT_EQ(h.pl(3)->pressed, 1);
        EXPECT_EQ(h.notesNow(), std::vector<std::string>{"note4"});
    }
}

TEST(Z4Pattern, rolling_from_one_plate_onto_the_next_keeps_the_first_pressed_until_it_leaves_them_all) {
    PatternRoom h;
    ASSERT_TRUE(h.waitForDemonstration());
    h.pl(2)->x = 121;  // pl2 right beside pl1 (21 units wide)
    h.pl(2)->y = 140;
    for (double x : {100.0, 110.0, 121.0}) {
        h.put(x, 140);
        h.frame();
        EXPECT_EQ(h.pl(1)->pressed, 1) << x;
    }
    EXPECT_EQ(h.pl(2)->pressed, 1);
    EXPECT_EQ(h.ball()->pln, 2);
    h.put(100, 182);
    h.frame();
    EXPECT_EQ(h.pl(1)->pressed, 0);
    EXPECT_EQ(h.pl(2)->pressed, 0);
    EXPECT_EQ(cueCount(*h.g, "platerelease"), 2);
}

TEST(Z4Pattern, a_lost_ball_starts_the_sequence_again_and_a_restart_closes_the_gate_and_replays_the_pattern) {
    PatternRoom h;
    ASSERT_TRUE(h.waitForDemonstration());
    for (int k : {1, 2, 4, 1}) {
        h.onPlate(k);
        h.frame();
        h.put(100, 182);
        h.frame();
    }
    h.frames(3);
    ASSERT_EQ(h.gate->open, 1);
    h.onPlate(2);  // solved: harmless; then lost some other way
    h.frame();
    die(*h.ball());
    h.frame();
    EXPECT_EQ(h.ball()->pln, 0);
    EXPECT_EQ(h.gate->open, 1) << "the gate stays open";
    EXPECT_EQ(h.handler->ready, 1) << "no demonstration after a loss";
    // Plate pl2 was harmless to the old ball, which had finished the sequence. The new ball has
    // pln 0 and owes pl1 first, so the same plate now costs it, although the gate is open.
    h.onPlate(2);
    Ball* b = h.ball();
    h.frame();
    EXPECT_NE(h.ball(), b) << "the sequence starts again from pl1";

    // Puts the ball one step into the sequence with a plate down, so the restart has both to
    // clear.
    h.onPlate(1);
    h.frame();
    ASSERT_EQ(h.pl(1)->pressed, 1);
    restartpress(*h.g);
    // These four are read before another frame runs, so restartpress itself must reset them. The
    // gate's position is checked one frame later.
    EXPECT_EQ(h.ball()->pln, 0);
    EXPECT_EQ(h.pl(1)->pressed, 0);
    EXPECT_EQ(h.gate->open, 0);
    EXPECT_EQ(h.handler->ready, 0);
    h.frame();
    EXPECT_EQ(h.gate->x, kGateX);
    int blocked = 0;
    while (h.handler->ready == 0 && blocked < 400) {
        EXPECT_EQ(h.ball()->go, 0);
        h.frame();
        ++blocked;
    }
    // One frame had already run before the count began, so 279 more make the same 280 as on first
    // entry.
    EXPECT_EQ(blocked, 280 - 1);
}

TEST(Z4Pattern, in_the_dark_a_plate_shows_pressed_or_up_and_its_timer_follows_at_once) {
    PatternRoom h(true);
    Instance* looks = h.g->create(test::DarkLooks::looksKind(), 0, 0);
    looks->depth = -10000;
    const Sprite& dark = h.g->sprites().get("spr_platedarkness");
    // The demonstration presses pl1 while the ball waits at the tee.
    Patternplate* p = h.pl(1);
    auto shows = [&](int frame) {
        for (int j = 0; j < dark.height(); ++j)
            for (int i = 0; i < dark.width(); ++i) {
                Rgba want = dark.frame(frame).at(i, j);
                double x = p->x - dark.xorig + i, y = p->y - dark.yorig + j;
                if (want >> 24 != 0 &&
                    h.g->worldImage().at(int(x - h.g->view.x), int(y - h.g->view.y)) != want)
                    return false;
            }
        return true;
    };
    h.frames(3);
    EXPECT_TRUE(shows(0));
    EXPECT_EQ(p->timer, 0);
    ASSERT_TRUE(h.until([&] { return p->pressed == 1; }, 200));
    EXPECT_TRUE(shows(1));
    EXPECT_EQ(p->timer, 270);
    ASSERT_TRUE(h.until([&] { return p->pressed == 0; }, 60));
    EXPECT_TRUE(shows(0));
    EXPECT_EQ(p->timer, 0) << "released: 0 at once";
}

TEST(Z4Pattern, the_checker_holds_the_pattern_holes_map_to_its_four_plates_named_by_the_ball) {
    const nlohmann::json placed = test::fixtureJson("z4_pattern.tmj");
    for (bool fewer : {false, true}) {
        SCOPED_TRACE(fewer ? "a plate fewer" : "as placed");
        nlohmann::json map = placed;
        if (fewer) map["layers"][2]["objects"].erase(2);  // pl3
        std::vector<std::string> want;
        if (fewer)
            want = {"3 patternplate here; a pattern puzzle has 4",
                    "the ball's pl1 to pl4 name the four pattern plates; they name 3"};
        EXPECT_EQ(test::checkedAlone(map, "Hole64", "pattern"), want);
    }
}

}  // namespace
}  // namespace wp
