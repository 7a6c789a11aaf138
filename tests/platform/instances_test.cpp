#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine_fixture.h"

namespace wp {
namespace {

std::vector<std::string> trace;

// Writes one entry for each event it receives, so the trace shows the order across all Probe
// instances.
struct Probe : Instance {
    WP_KIND(Probe, "probe", Instance)
    void timer(int n) override { trace.push_back("timer" + std::to_string(n)); }
    void press() override { trace.push_back("press"); }
    void release() override { trace.push_back("release"); }
    void keyPress(int k) override { trace.push_back("key" + std::to_string(k)); }
    void step() override { trace.push_back("step"); }
    void roomStart() override { trace.push_back("roomstart"); }
    void roomEnd() override { trace.push_back("roomend"); }
};

// Gives queries a base kind to ask for; the tests create only the derived Gateish.
struct Wallish : Instance {
    WP_FAMILY(Wallish, "wallish", Instance)
};
struct Gateish : Wallish {
    WP_KIND(Gateish, "gateish", Wallish)
};
struct Spawner : Instance {
    WP_KIND(Spawner, "spawner", Instance)
    int seen = 0;
    void step() override {
        // Creating and destroying while the game iterates must be safe.
        g->create<Gateish>(0, 0);
        // Each visited instance is replaced by a new one, so the number of Gateish stays the same
        // during the loop. If the new ones were visited too, the loop would never end.
        g->each<Gateish>([&](Gateish* gi) {
            ++seen;
            g->destroy(gi);
            g->create<Gateish>(1, 1);
        });
    }
};

// Notes where its steps of the drawing passes run and counts its drawing handlers.
struct Painter : Instance {
    WP_KIND(Painter, "painter", Instance)
    std::string name;
    mutable int draws = 0, guis = 0;
    void lateStep() override { trace.push_back("late " + name); }
    void guiStep() override { trace.push_back("gui " + name); }
    void draw() const override { ++draws; }
    void drawGui() const override { ++guis; }
};

// The steps run in drawing order (depth, higher first, ties in creation order, the hidden left
// out), the world's before the GUI's, with pixels or without; the drawing handlers only with.
TEST(Frame, drawing_steps_run_in_drawing_order_and_drawing_only_with_pixels) {
    for (bool pixels : {false, true}) {
        SCOPED_TRACE(pixels ? "pixels" : "no pixels");
        auto g = test::makeBareGame(2, 1, pixels);
        std::vector<Painter*> painters;
        for (auto [name, depth, visible] :
             {std::tuple{"a", 0, true}, {"b", 5, true}, {"c", 0, true}, {"d", 9, false}}) {
            auto* p = g->create<Painter>(0, 0);
            p->name = name;
            p->depth = depth;
            p->visible = visible;
            painters.push_back(p);
        }
        trace.clear();
        for (int f = 0; f < 2; ++f) g->runFrame({});
        std::vector<std::string> frame{"late b", "late a", "late c", "gui b", "gui a", "gui c"};
        std::vector<std::string> both = frame;
        both.insert(both.end(), frame.begin(), frame.end());
        EXPECT_EQ(trace, both);
        for (const Painter* p : painters) {
            int runs = pixels && p->visible ? 2 : 0;
            EXPECT_EQ(p->draws, runs) << p->name;
            EXPECT_EQ(p->guis, runs) << p->name;
        }
    }
}

TEST(Frame, timers_then_keys_then_pointer_then_step) {
    auto g = test::makeBareGame();
    auto* p = g->create<Probe>(0, 0);
    // A count of 1 runs out in the very next frame.
    p->timers[3] = 1;
    trace.clear();
    FrameInput in;
    // Press and release arrive in the same frame, and both must be delivered, press first.
    in.pressed = true;
    in.released = true;
    in.keys = {key::Backspace};
    g->runFrame(in);
    EXPECT_EQ(trace, (std::vector<std::string>{"timer3", "key8", "press", "release", "step"}));
    // A timer that has fired rests at -1 and does not repeat.
    EXPECT_EQ(p->timers[3], -1);
}

TEST(Frame, timer_fires_after_its_count_of_frames) {
    auto g = test::makeBareGame();
    auto* p = g->create<Probe>(0, 0);
    // With a count of 3 the timer fires in the third frame, ahead of that frame's step. The fourth
    // frame shows that it fires once.
    p->timers[0] = 3;
    trace.clear();
    for (int f = 0; f < 4; ++f) g->runFrame({});
    EXPECT_EQ(trace, (std::vector<std::string>{"step", "step", "timer0", "step", "step"}));
}

TEST(Instances, create_and_destroy_while_iterating) {
    auto g = test::makeBareGame();
    auto* s = g->create<Spawner>(0, 0);
    g->runFrame({});
    EXPECT_EQ(s->seen, 1);  // the one made this step; the one made inside each() is not visited
    EXPECT_EQ(g->count<Gateish>(), 1);
    g->runFrame({});
    // The second step adds one Gateish to the one left over, so it visits two and leaves two
    // replacements.
    EXPECT_EQ(s->seen, 1 + 2);
    EXPECT_EQ(g->count<Gateish>(), 2);
}

TEST(Instances, destroyed_instance_is_gone_from_queries_at_once_and_its_id_is_stale) {
    auto g = test::makeBareGame();
    auto* a = g->create<Gateish>(5, 5);
    // The id is copied out first, because a must not be used once it is destroyed.
    InstanceId id = a->id;
    EXPECT_EQ(g->find(id), a);
    g->destroy(a);
    EXPECT_EQ(g->find(id), nullptr);
    EXPECT_EQ(g->first<Gateish>(), nullptr);
    g->runFrame({});
    auto* b = g->create<Gateish>(5, 5);  // reuses the slot with a new generation
    EXPECT_EQ(b->id.slot, id.slot);
    EXPECT_EQ(g->find(id), nullptr);
    EXPECT_EQ(g->find(b->id), b);
}

TEST(Instances, family_query_finds_derived_kinds) {
    auto g = test::makeBareGame();
    g->create<Gateish>(0, 0);
    g->create<Probe>(0, 0);
    EXPECT_EQ(g->count<Wallish>(), 1);
    // The total of 2 also shows that a bare game starts without instances of its own.
    EXPECT_EQ(g->count<Instance>(), 2);
    EXPECT_NE(g->first<Wallish>(), nullptr);
    EXPECT_TRUE(g->first<Wallish>()->is<Gateish>());
}

TEST(Rooms, change_takes_effect_after_the_frame) {
    auto g = test::makeBareGame(2);
    auto* p = g->create<Probe>(0, 0);
    auto* keep = g->create<Probe>(0, 0);
    keep->persistent = true;
    // A local class cannot use its function's automatic variables, so this one is static; it is
    // then reset by hand because a static keeps its value if the test is repeated.
    static int seenRoom;
    seenRoom = -1;
    struct Mover : Instance {
        WP_KIND(Mover, "mover", Instance)
        void step() override {
            g->nextRoom();
            seenRoom = g->room();
        }
    };
    g->create<Mover>(0, 0);
    trace.clear();
    g->runFrame({});
    EXPECT_EQ(seenRoom, 2);  // still the old room during the frame
    EXPECT_EQ(g->room(), 3);
    EXPECT_EQ(g->roomName(), "Room3");
    // Both probes step and get the room's end, but only the persistent one lives to see the next
    // room start. The other is gone by then, so p must not be followed any more.
    EXPECT_EQ(trace, (std::vector<std::string>{"step", "step", "roomend", "roomend", "roomstart"}));
    EXPECT_EQ(g->count<Probe>(), 1);
    EXPECT_EQ(g->first<Probe>(), keep);
    (void)p;
}

TEST(Rooms, the_sequence_is_the_one_the_game_sets_and_moves_stay_inside_it) {
    // Room 3 is the last of the four, so the next move forward would leave the sequence.
    auto g = test::makeBareGame(3);
    EXPECT_EQ(g->roomCount(), 4);
    EXPECT_EQ(g->roomName(0), "Room0");
    EXPECT_EQ(g->roomName(4), "");
    EXPECT_EQ(g->roomName(-1), "");
    EXPECT_EQ(g->roomByName("Room2"), 2);
    EXPECT_EQ(g->roomByName("Nowhere"), -1);
    g->nextRoom();  // past the last room: no change
    g->runFrame({});
    EXPECT_EQ(g->room(), 3);
    g->gotoRoom(0);
    g->runFrame({});
    g->previousRoom();  // before the first: no change
    g->runFrame({});
    EXPECT_EQ(g->room(), 0);

    GameOptions o;
    o.pixels = false;
    o.dataDir.clear();
    Game unset(o);
    EXPECT_THROW(unset.start(0), std::out_of_range);  // no sequence set
    unset.setRooms(test::plainRooms(2));
    // Two rooms have the numbers 0 and 1, which makes 2 the first one out of range.
    EXPECT_THROW(unset.start(2), std::out_of_range);
}

TEST(Paths, instance_follows_a_closed_route_at_its_speed) {
    auto g = test::makeBareGame();
    auto* p = g->create<Gateish>(0, 0);
    // The numbers are x, y pairs for a square with sides of 10, and the route closes itself from
    // the last point to the first. At 4 units a frame, three frames cover 12: 10 along the first
    // side and 2 down the second, giving (10, 2).
    p->startPath({0, 0, 10, 0, 10, 10, 0, 10}, 4);
    for (int f = 0; f < 3; ++f) g->runFrame({});
    EXPECT_DOUBLE_EQ(p->x, 10);
    EXPECT_DOUBLE_EQ(p->y, 2);
    for (int f = 0; f < 7; ++f) g->runFrame({});  // 40 units: once round
    EXPECT_NEAR(p->x, 0, 1e-9);
    EXPECT_NEAR(p->y, 0, 1e-9);
}

TEST(Rng, same_seed_same_stream_and_draws_stay_in_range) {
    // The two generators stay in step only while each draw on a is matched by the same draw on b.
    Rng a(42), b(42);
    for (int k = 0; k < 1000; ++k) {
        double r = a.real(2, 6);
        EXPECT_EQ(r, b.real(2, 6));
        EXPECT_GE(r, 2);
        EXPECT_LT(r, 6);
        int w = a.whole(55, 70);
        EXPECT_EQ(w, b.whole(55, 70));
        EXPECT_GE(w, 55);
        // A whole draw may return its upper end, while a real draw above stays below it.
        EXPECT_LE(w, 70);
        int c = a.choose({3, 7, 11});
        EXPECT_EQ(c, b.choose({3, 7, 11}));
        EXPECT_TRUE(c == 3 || c == 7 || c == 11);
    }
}

}  // namespace
}  // namespace wp
