#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ball/ball_lost.h"
#include "elements/gate1.h"
#include "elements/gate2.h"
#include "elements/plate.h"
#include "elements_z1_fixture.h"
#include "hud/restartpress.h"
#include "platform/draw/sprite_bank.h"
#include "tools/check_levels.h"

namespace wp {
namespace {

using test::all;
using test::cueCount;
using test::cueStarted;
using test::Z1Room;

// z2_plates: a hedge across y 95..105 with a 70-unit gap at x 65..135 and the plate gate in it
// (its point at (85, 110)), linked to plate B; plate A at (50, 150), plate B at (150, 150); the
// tee at (100, 182).
constexpr double kGateX = 85;

// a and b stay null unless the map yields exactly two plates, so a test that relies on them can
// assert first. Which plate is a follows from the order in which all() lists them. The constructor
// runs one frame before the test body begins.
struct PlateRoom : Z1Room {
    Plate *a = nullptr, *b = nullptr;
    Gate2* gate = nullptr;
    explicit PlateRoom(const char* room, bool pixels = false) : Z1Room("z2_plates.tmj", room, {}, pixels) {
        std::vector<Plate*> plates = all<Plate>(*g);
        if (plates.size() == 2) {
            a = plates[0];
            b = plates[1];
        }
        gate = g->first<Gate2>();
        frame();
    }
    // Sets the ball down at rest on a point for the next frame.
    void put(double x, double y) {
        Ball* ball = this->ball();
        ball->x = x;
        ball->y = y;
        ball->hspd = ball->vspd = 0;
    }
};

TEST(
    Z2Plates,
    a_plate_pressed_for_one_frame_counts_down_eight_lamps_with_eight_ticks_and_its_gate_closes_181_frames_after) {
    PlateRoom h("Hole12");
    ASSERT_NE(h.a, nullptr);
    ASSERT_NE(h.gate, nullptr);
    EXPECT_FALSE(h.a->holdsGates());
    h.put(h.a->x, h.a->y);
    h.frame();  // frame 0: the ball is on the plate
    EXPECT_EQ(h.a->pressed, 1);
    EXPECT_TRUE(cueStarted(*h.g, "platepush"));
    EXPECT_EQ(h.a->timer, 268.5);
    EXPECT_EQ(h.a->lampsLit(), 8);
    EXPECT_EQ(h.a->frame, 3) << "pressed, in the second zone's colours";
    EXPECT_EQ(h.gate->x, kGateX) << "the gate looks at the countdown in the next frame";
    h.put(100, 182);
    std::vector<int> ticks, unlocks, locks;
    int closedAt = 0;
    for (int f = 1; f <= 200; ++f) {
        h.frame();
        if (f == 1) {
            EXPECT_EQ(h.a->pressed, 0);
            EXPECT_TRUE(cueStarted(*h.g, "platerelease"));
            EXPECT_EQ(h.gate->x, kOffCourseX);
            EXPECT_EQ(h.gate->open, 1);
        }
        if (f == 20) {
            EXPECT_EQ(h.a->lampsLit(), 7) << "one lamp goes out every 20 frames";
        }
        if (f == 160) {
            EXPECT_EQ(h.a->lampsLit(), 0);
        }
        if (cueStarted(*h.g, "platetick")) ticks.push_back(f);
        if (cueStarted(*h.g, "unlockgate")) unlocks.push_back(f);
        if (cueStarted(*h.g, "lockgate")) locks.push_back(f);
        if (!closedAt && h.gate->x == kGateX) closedAt = f;
    }
    EXPECT_EQ(ticks, (std::vector<int>{19, 39, 59, 79, 99, 119, 139, 159}));
    EXPECT_EQ(unlocks, std::vector<int>{1});
    EXPECT_EQ(locks, std::vector<int>{181});
    EXPECT_EQ(closedAt, 181);
    EXPECT_EQ(h.gate->open, 0);
    EXPECT_EQ(h.a->frame, 2) << "up again";
}

TEST(Z2Plates, a_plate_gate_closes_at_once_with_the_ball_in_the_gateway_and_only_its_picture_takes_6_frames) {
    PlateRoom h("Hole12");
    h.a->timer = 30;  // running out: 28.5, 27 ... below 0 in 20 frames
    // Eight frames use up 12 of the 30, so the plate still holds the gate open while its picture
    // sinks all the way.
    h.frames(8);
    ASSERT_EQ(h.gate->x, kOffCourseX);
    EXPECT_EQ(h.gate->incr, 11) << "sunk";
    h.put(100, 100);  // in the gateway
    ASSERT_TRUE(h.until([&] { return h.gate->open == 0; }, 30));
    EXPECT_EQ(h.gate->x, kGateX);
    EXPECT_EQ(h.g->overlapAt<Walls>(h.ball(), h.ball()->x, h.ball()->y), h.gate) << "solid at once";
    // The frame that shut the gate has already taken the first step, from 11 to 9, so each sample
    // is taken before stepping. The value drops by 2 a frame and stops at 0 rather than -1; the
    // seventh sample shows that it stays there.
    std::vector<double> rising;
    for (int i = 0; i < 7; ++i) {
        rising.push_back(h.gate->incr);
        h.frame();
    }
    EXPECT_EQ(rising, (std::vector<double>{9, 7, 5, 3, 1, 0, 0}));
}

TEST(Z2Plates, gates_follow_the_holes_first_plate_or_from_hole66_the_plate_they_name) {
    struct Case {
        const char* room;
        bool aOpens, bOpens;
        const char* closing;
    };
    for (Case k : {Case{"Hole12", true, false, "lockgate"}, Case{"Hole66", false, true, "unlockgate"}}) {
        SCOPED_TRACE(k.room);
        for (bool onB : {false, true}) {
            PlateRoom h(k.room);
            Plate* p = onB ? h.b : h.a;
            h.put(p->x, p->y);
            h.frames(2);
            EXPECT_EQ(h.gate->open, onB ? k.bOpens : k.aOpens) << (onB ? "plate B" : "plate A");
            if (h.gate->open == 0) continue;
            h.put(100, 182);
            ASSERT_TRUE(h.until([&] { return h.gate->open == 0; }, 200));
            EXPECT_TRUE(cueStarted(*h.g, k.closing));
        }
    }
}

TEST(Z2Plates, a_captured_clone_holds_its_plate_without_ticks_until_a_restart_or_cart_strike_resets_it) {
    for (bool cart : {false, true}) {
        SCOPED_TRACE(cart ? "cart strike" : "restart");
        PlateRoom h("Hole12");
        h.a->cloned = 1;
        h.a->fill = 1;
        h.b->cloneheld = 1;
        int ticks = 0;
        for (int i = 0; i < 300; ++i) {
            h.frame();
            ticks += cueCount(*h.g, "platetick");
        }
        EXPECT_EQ(ticks, 0);
        EXPECT_EQ(h.a->timer, 268.5);
        EXPECT_EQ(h.gate->open, 1);
        EXPECT_EQ(h.b->frame, 3) << "a clone on it makes it look pressed";
        EXPECT_LT(h.b->timer, 0) << "but holds nothing";
        if (cart)
            struckByCart(*h.ball());
        else
            restartpress(*h.g);
        for (Plate* p : {h.a, h.b}) {
            EXPECT_EQ(p->pressed, 0);
            EXPECT_EQ(p->timer, -1);
            EXPECT_EQ(p->cloned, 0);
            EXPECT_EQ(p->cloneheld, 0);
            EXPECT_EQ(p->fill, 0);
        }
        if (!cart) {
            EXPECT_EQ(h.gate->x, kGateX);
            EXPECT_EQ(h.gate->open, 0);
            EXPECT_EQ(h.gate->incr, 0);
        }
        h.frame();
        EXPECT_EQ(h.gate->x, kGateX) << "nothing holds it open now";
    }
}

// The shadow layer draws a band of the plate gate in the plates' orange, 5 units high while the
// gate stands, gone once it has sunk.
TEST(Z2Plates, the_plate_gate_shadow_shrinks_away_as_the_gate_sinks) {
    PlateRoom h("Hole12", true);
    // Counts the orange pixels in one column, 30 units right of the gate's point. Subtracting the
    // view's corner turns room coordinates into image ones, and scanning seven rows would also
    // show a band taller than five.
    auto bandRows = [&] {
        const Image& img = h.g->worldImage();
        int n = 0;
        int col = int(kGateX + 30 - h.g->view.x);
        for (double y = 106; y < 113; ++y) n += img.at(col, int(y - h.g->view.y)) == 0xFFFF984Du;
        return n;
    };
    EXPECT_EQ(bandRows(), 5);
    h.a->timer = 100;
    h.frames(3);
    EXPECT_LT(bandRows(), 5);
    EXPECT_GT(bandRows(), 0);
    h.frames(5);
    EXPECT_EQ(bandRows(), 0);
}

TEST(Z2Plates, plates_and_gates_have_their_art_in_every_zones_colours) {
    Z1Room h("");
    struct Art {
        const char* name;
        int frames;
    };
    for (Art a : {Art{"spr_plate", 8}, {"spr_platering", 1}, {"spr_plategate", 4}}) {
        const Sprite* s = h.g->sprites().find(a.name);
        ASSERT_NE(s, nullptr) << a.name;
        EXPECT_EQ(s->frameCount(), a.frames) << a.name;
    }
    // The plate keeps its outline as it sinks, so a ball at its edge does not press and release it
    // frame after frame.
    const Sprite& plate = h.g->sprites().get("spr_plate");
    for (int zone = 0; zone < 4; ++zone) {
        const Image &up = plate.frame(2 * zone), &down = plate.frame(2 * zone + 1);
        for (std::size_t i = 0; i < up.px.size(); ++i)
            ASSERT_EQ(up.px[i] >> 24 != 0, down.px[i] >> 24 != 0) << i;
    }
}

TEST(Z2Plates, the_checker_wants_a_plate_named_by_each_gate_of_the_holes_that_link_them_and_none_elsewhere) {
    std::ifstream in(test::z1Map("z2_plates.tmj"));
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json linked = nlohmann::json::parse(text.str()), unlinked = linked;
    for (nlohmann::json& o : unlinked["layers"][1]["objects"])
        if (o["type"] == "gate2") o.erase("properties");
    auto dir = std::filesystem::temp_directory_path() / ("wickputt-plates-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "own");
    // Hole66 and Hole67 say their gates have plates of their own; Hole12 does not.
    nlohmann::json own = test::tiledJson({{"own_plate_gates", true}});
    for (nlohmann::json* m : {&linked, &unlinked}) (*m)["properties"] = own;
    std::ofstream(dir / "Hole66.tmj") << unlinked.dump(1);
    std::ofstream(dir / "Hole67.tmj") << linked.dump(1);
    linked.erase("properties");
    std::ofstream(dir / "Hole12.tmj") << linked.dump(1);
    LevelsReport rep = checkCourse(dir.string(), (dir / "own").string(), registeredKind, {});
    std::vector<std::string> about;
    for (const levels::MapProblem& p : rep.errors)
        if (p.problem.find("plate") != std::string::npos) about.push_back(p.text());
    const std::string unowned =
        ": object 9: a plate gate names a plate only in a hole whose map sets "
        "own_plate_gates: here every plate gate follows the hole's first plate";
    const std::string owned =
        ": object 9: in this hole each plate gate follows a plate of its own: name it "
        "in the gate's plate link";
    EXPECT_EQ(about, (std::vector<std::string>{(dir / "Hole12.tmj").string() + unowned,
                                               (dir / "Hole66.tmj").string() + owned}));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wp
