#include <gtest/gtest.h>

#include "ball/ball_lost.h"
#include "core/clone.h"
#include "effects/splash.h"
#include "elements/bridge.h"
#include "elements/gate1.h"
#include "elements/sinking_ball.h"
#include "elements/spring.h"
#include "elements/waterripple.h"
#include "elements/watersurf.h"
#include "elements_z1_fixture.h"
#include "hud/restartpress.h"
#include "platform/sound/mixer.h"

namespace wp {
namespace {

using test::all;
using test::cueStarted;
using test::Z1Room;

// z3_water: a channel across the hole (water for y in [84, 116)), flood land south of it (y in
// [116, 160)), a plank bridge over it at x = 100 (x in [90, 110), y in [83, 117)), the long
// bridge at x = 40, a spring at (160, 30), the tee at (100, 170).
struct WaterRoom : Z1Room {
    Watersurf* water = nullptr;
    Bridge* bridge = nullptr;
    Bridge2* bridge2 = nullptr;
    Spring* spring = nullptr;
    explicit WaterRoom(const char* room = "Hole37", std::function<void(Game&)> extra = {})
        : Z1Room("z3_water.tmj", room, std::move(extra)) {
        water = g->first<Watersurf>();
        bridge = g->first<Bridge>();
        bridge2 = g->first<Bridge2>();
        spring = g->first<Spring>();
    }
    // The ball lying still at (x, y), last safe at (sx, sy).
    Ball* rest(double x, double y, double sx, double sy) {
        Ball* b = ball();
        b->x = x;
        b->y = y;
        b->lsx = sx;
        b->lsy = sy;
        b->hspd = b->vspd = 0;
        return b;
    }
    bool sank(InstanceId was) const { return g->find(was) == nullptr && g->exists<SinkingBall>(); }
};

struct Sinking {
    const char* room;
    double x, y;    // where the ball lies still
    double sx, sy;  // where it last lay safe
    bool sinks;
    double nx, ny;   // where the fresh ball starts
    double strokes;  // the hole's count after (2 before)
};

TEST(Z3Water, a_ball_sinks_once_its_centre_is_over_water_and_comes_back_by_its_holes_rule) {
    const Sinking cases[] = {
        {"Hole37", 60, 85, 60, 60, true, 60, 60, 2},       // centre 1 unit inside the edge
        {"Hole37", 60, 81, 60, 60, false, 60, 81, 2},      // edge over water, centre on land
        {"Hole37", 60, 115, 100, 170, true, 100, 170, 0},  // last safe at the tee: no strokes
        {"Hole53", 60, 100, 60, 60, true, 100, 170, 0},    // the rain holes send it to the tee
        {"Hole46", 60, 100, 60, 60, true, 100, 170, 0},
    };
    for (const Sinking& k : cases) {
        SCOPED_TRACE(std::string(k.room) + " at y " + std::to_string(k.y));
        WaterRoom h(k.room);
        h.strokes() = 2;
        InstanceId was = h.rest(k.x, k.y, k.sx, k.sy)->id;
        h.frame();
        ASSERT_EQ(h.sank(was), k.sinks);
        Ball* now = h.ball();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->x, k.nx);
        EXPECT_EQ(now->y, k.ny);
        EXPECT_EQ(h.strokes(), k.strokes);
        if (!k.sinks) continue;
        EXPECT_EQ(now->sunk, 0) << "the fresh ball plays on";
        EXPECT_EQ(h.c->sh, 2);
        EXPECT_TRUE(cueStarted(*h.g, "ballinwater1") || cueStarted(*h.g, "ballinwater2") ||
                    cueStarted(*h.g, "ballinwater3"));
    }
}

TEST(Z3Water, the_sinking_ball_drifts_on_slowing_ripples_once_and_is_gone_after_35_frames) {
    WaterRoom h;
    h.rest(60, 100, 60, 60);
    h.roll(1, 0);
    h.frame();
    SinkingBall* s = h.g->first<SinkingBall>();
    ASSERT_NE(s, nullptr);
    double x0 = s->x, last = x0;
    int frames = 1, ripples = 0;
    while (h.g->exists<SinkingBall>() && frames < 100) {
        last = s->x;
        h.frame();
        ++frames;
        ripples = std::max(ripples, h.g->count<Waterripple>());
    }
    EXPECT_EQ(frames, 36);
    EXPECT_EQ(ripples, 1);
    EXPECT_GT(last, x0 + 5) << "it drifts on";
    EXPECT_LT(last, x0 + 10) << "slowing by a tenth a frame";
}

TEST(Z3Water, a_ball_on_a_standing_bridge_is_safe_and_goes_under_the_frame_after_it_stops_carrying) {
    WaterRoom h;
    InstanceId was = h.rest(100, 100, 60, 60)->id;
    h.frame();
    ASSERT_EQ(h.bridge->fell, 1) << "the first touch starts the collapse";
    int touched = 1, unseen = 0;
    while (!h.sank(was) && touched < 80) {
        h.frame();
        ++touched;
        if (h.bridge->seen == 0 && unseen == 0) unseen = touched;
    }
    ASSERT_TRUE(h.sank(was));
    EXPECT_GE(unseen, 30);
    EXPECT_LE(unseen, 32);
    EXPECT_EQ(touched, unseen + 1) << "safe while carried, under in the next frame";
    EXPECT_EQ(h.bridge2->fell, 0) << "the other bridge was never touched";
}

TEST(Z3Water, a_bridge_falls_when_only_a_probe_point_one_unit_off_the_centre_touches_it) {
    struct Touch {
        double x, y;
        bool falls;
    };
    // The plank bridge covers x in [90, 110), y in [83, 117); the ball lies on dry land or on it.
    const Touch cases[] = {{89.5, 82.5, false}, {89.5, 100, true},  {110.5, 100, true}, {111.5, 100, false},
                           {100, 82.5, true},   {100, 117.5, true}, {100, 118.5, false}};
    for (const Touch& k : cases) {
        SCOPED_TRACE(std::to_string(k.x) + ", " + std::to_string(k.y));
        WaterRoom h;
        h.rest(k.x, k.y, 60, 60);
        h.frame();
        EXPECT_EQ(h.bridge->fell, k.falls ? 1 : 0);
    }
}

TEST(Z3Water, a_fresh_ball_and_the_restart_make_every_bridge_whole) {
    WaterRoom h;
    h.rest(100, 83.5, 60, 60);  // on the bridge's end, over land
    h.frames(40);
    ASSERT_EQ(h.bridge->seen, 0);
    EXPECT_TRUE(h.bridge->sinking());
    h.rest(60, 60, 60, 60);
    die(*h.ball());
    EXPECT_EQ(h.bridge->seen, 1);
    EXPECT_EQ(h.bridge->fell, 0);
    EXPECT_FALSE(h.bridge->sinking());
    EXPECT_EQ(h.bridge->frame, 0);
    // The hole restart does the same.
    h.bridge2->fell = 1;
    h.frames(40);
    ASSERT_EQ(h.bridge2->seen, 0);
    h.ball()->hspd = h.ball()->vspd = 0;
    restartpress(*h.g);
    EXPECT_EQ(h.bridge2->seen, 1);
    EXPECT_EQ(h.bridge2->fell, 0);
    EXPECT_FALSE(h.bridge2->sinking());
}

struct SpringHit {
    double y, dir;     // start, and the way it rolls
    double speed;      // its speed as it meets the spring
    double leavesDir;  // vertical direction after
    double leavesSpeed;
};

TEST(Z3Water, a_ready_spring_throws_the_ball_back_at_least_at_4_and_then_waits_for_a_fresh_ball) {
    const SpringHit cases[] = {
        {36, 90, 2, 270, 4},  // up at 2: down at 4
        {36, 90, 6, 270, 6},  // up at 6: down at 6
        {24, 270, 2, 90, 4},  // down: up
    };
    for (const SpringHit& k : cases) {
        SCOPED_TRACE(std::to_string(k.speed) + " toward " + std::to_string(k.dir));
        WaterRoom h;
        Ball* b = h.rest(160, k.y, 160, k.y);
        h.roll(k.speed / 0.97, k.dir);  // the frame's decay comes first
        h.frame();
        ASSERT_EQ(h.spring->sprung, 1);
        EXPECT_EQ(b->v_dir, k.leavesDir);
        EXPECT_DOUBLE_EQ(b->vspd, k.leavesSpeed);
        EXPECT_EQ(h.spring->whiten, 1);
        EXPECT_TRUE(cueStarted(*h.g, "springs1") || cueStarted(*h.g, "springs2") ||
                    cueStarted(*h.g, "springs3") || cueStarted(*h.g, "springs4") ||
                    cueStarted(*h.g, "springs5"));
        h.frames(5);
        EXPECT_EQ(h.spring->whiten, 0) << "a 5-frame flash";
        // Used: a second contact does nothing.
        h.rest(160, k.y, 160, k.y);
        h.roll(k.speed / 0.97, k.dir);
        h.frame();
        EXPECT_EQ(b->v_dir, k.dir);
        // A fresh ball re-arms it.
        h.rest(160, 180, 160, 180);
        die(*h.ball());
        EXPECT_EQ(h.spring->sprung, 0);
    }
}

TEST(Z3Water, the_spring_gate_opens_as_the_first_spring_fires_and_only_the_restart_shuts_it) {
    Gate1* gate = nullptr;
    WaterRoom h("Hole48", [&](Game& g) { gate = g.create<Gate1>(60, 150); });
    h.frames(3);
    ASSERT_EQ(gate->x, 60) << "no keys, and still shut";
    h.rest(160, 36, 160, 36);
    h.roll(2, 90);
    h.frame();
    ASSERT_EQ(h.spring->sprung, 1);
    EXPECT_EQ(gate->open, 1);
    EXPECT_EQ(gate->x, kOffCourseX);
    EXPECT_FALSE(cueStarted(*h.g, "unlockgate"));
    die(*h.ball());
    h.frames(3);
    EXPECT_EQ(h.spring->sprung, 0);
    EXPECT_EQ(gate->x, kOffCourseX) << "a fresh ball re-arms the spring, the gate stays open";
    h.ball()->hspd = h.ball()->vspd = 0;
    restartpress(*h.g);
    EXPECT_EQ(gate->x, 60);
    EXPECT_EQ(gate->open, 0);
}

TEST(Z3Water, a_ball_moving_exactly_sideways_passes_a_spring) {
    WaterRoom h;
    Ball* b = h.rest(140, 30, 140, 30);
    h.roll(3, 0);
    h.frames(12);
    EXPECT_GT(b->x, 168) << "past it";
    EXPECT_EQ(h.spring->sprung, 0);
}

TEST(Z3Water, the_rain_comes_and_goes_on_its_holes_cycle_and_the_rain_loop_is_heard_only_while_it_rains) {
    struct Cycle {
        const char* room;
        std::vector<int> toggles;  // frames in which the rain turns
        double firstRain;
    };
    const Cycle cases[] = {{"Hole52", {60, 420, 780}, 1}, {"Hole53", {360, 720}, 0}};
    for (const Cycle& k : cases) {
        SCOPED_TRACE(k.room);
        WaterRoom h(k.room);
        EXPECT_EQ(h.water->rain, k.firstRain == 1 ? 0 : 1);
        std::vector<int> turns;
        double was = h.water->rain;
        for (int f = 1; f <= 800; ++f) {
            h.frame();
            if (h.water->rain != was) {
                turns.push_back(f);
                EXPECT_TRUE(cueStarted(*h.g, h.water->rain == 1 ? "rainintro" : "rainend"));
                was = h.water->rain;
            }
            if (f % 50 == 0) {
                EXPECT_EQ(h.g->sound().gain("rainloop"), h.water->rain == 1 ? 1 : 0) << "frame " << f;
            }
        }
        EXPECT_EQ(turns, std::vector<int>(k.toggles.begin(), k.toggles.end()));
    }
}

TEST(Z3Water, in_the_dry_first_rain_hole_the_spreading_water_takes_a_ball_resting_near_the_shore) {
    WaterRoom h("Hole52");
    h.strokes() = 1;
    InstanceId was = h.rest(60, 125, 60, 125)->id;
    int f = 0;
    while (!h.sank(was) && f < 400) {
        h.frame();
        ++f;
    }
    ASSERT_TRUE(h.sank(was));
    EXPECT_GT(f, 60) << "dry until the rain";
    EXPECT_EQ(h.ball()->x, 100);
    EXPECT_EQ(h.ball()->y, 170);
    EXPECT_EQ(h.strokes(), 0);
    // Dry again (from frame 420), the water goes back and the shore is land once more.
    h.until([&] { return h.g->frameNumber() >= 720; }, 800);
    EXPECT_LT(h.water->level(), 2);
    EXPECT_FALSE(h.water->covers(60, 125));
}

TEST(Z3Water, the_flood_starts_180_frames_after_the_first_stroke_rises_to_frame_40_and_a_sinking_resets_it) {
    WaterRoom h("Hole54");
    h.frames(200);
    EXPECT_EQ(h.water->rain, 0) << "dry until the first stroke";
    h.putt(20, 0);
    int putted = int(h.g->frameNumber());
    EXPECT_EQ(h.water->start, 1);
    ASSERT_TRUE(h.until([&] { return h.water->rain == 1; }, 400));
    EXPECT_EQ(int(h.g->frameNumber()) - putted, 180);
    int rising = int(h.g->frameNumber());
    bool springHidden = false, bridgesStood = true;
    while (h.water->level() < 40 && int(h.g->frameNumber()) - rising < 900) {
        h.frame();
        if (h.water->level() <= 2) bridgesStood = bridgesStood && h.bridge->fell == 0 && h.bridge2->fell == 0;
        if (h.water->level() == 2) springHidden = h.spring->underWater();
        if (h.water->level() == 1) {
            EXPECT_FALSE(h.spring->underWater());
        }
    }
    EXPECT_NEAR(int(h.g->frameNumber()) - rising, 800, 2);
    EXPECT_TRUE(bridgesStood) << "the bridges stand up to frame 2";
    EXPECT_EQ(h.bridge->fell, 1);
    EXPECT_EQ(h.bridge2->fell, 1);
    EXPECT_TRUE(springHidden) << "the springs are under from frame 2";
    h.frames(5);
    EXPECT_EQ(h.water->rain, 0) << "full: the rain stops";
    EXPECT_EQ(h.water->level(), 40) << "and the water stays";
    // A sinking sends it all back, until the next stroke.
    h.rest(60, 100, 60, 60);
    h.frame();
    EXPECT_EQ(h.water->level(), 0);
    EXPECT_EQ(h.water->rscale, 0);
    EXPECT_EQ(h.water->start, 0);
    EXPECT_EQ(h.water->timers[0], -1);
}

TEST(Z3Water, a_raindrop_off_the_water_splashes_and_every_splash_and_ripple_ends_by_itself) {
    WaterRoom h;
    h.g->create<Waterripple>(60, 60);   // on land
    h.g->create<Waterripple>(60, 100);  // on the water
    EXPECT_EQ(h.g->count<Splash>(), 6);
    h.frames(40);
    EXPECT_EQ(h.g->count<Splash>(), 0);
    EXPECT_EQ(h.g->count<Waterripple>(), 0);
}

TEST(Z3Water, a_clone_rolls_over_water_and_bridges_untouched_springs_silently_and_a_fresh_one_rearms) {
    WaterRoom h;
    h.rest(20, 170, 20, 170);
    // Up the hole over the plank bridge, and over open water.
    for (double x : {100.0, 60.0}) {
        SCOPED_TRACE(x);
        Clone* c = h.g->create<Clone>(x, 130);
        c->hspd = c->vspd = 3;
        c->h_dir = c->v_dir = 90;
        h.frames(25);
        ASSERT_EQ(h.g->find(c->id), c);
        EXPECT_LT(c->y, 80) << "across";
        EXPECT_EQ(h.bridge->fell, 0);
        EXPECT_FALSE(h.g->exists<SinkingBall>());
        h.g->destroy(c);
    }
    // Into the spring: thrown back like the ball, without a sound.
    Clone* c = h.g->create<Clone>(160, 36);
    c->hspd = c->vspd = 2 / 0.97;
    c->h_dir = c->v_dir = 90;
    h.frame();
    ASSERT_EQ(h.spring->sprung, 1);
    EXPECT_EQ(c->v_dir, 270);
    EXPECT_DOUBLE_EQ(c->vspd, 4);
    for (const char* cue : {"springs1", "springs2", "springs3", "springs4", "springs5"})
        EXPECT_FALSE(cueStarted(*h.g, cue)) << cue;
    // A fresh clone finds the spring ready and the bridges whole.
    h.bridge->fell = 1;
    h.frame();
    h.g->create<Clone>(20, 150);
    EXPECT_EQ(h.spring->sprung, 0);
    EXPECT_EQ(h.bridge->fell, 0);
    EXPECT_FALSE(h.bridge->sinking());
}

TEST(Z3Water, what_floats_is_seen_only_over_water) {
    // The plank bridge reaches a unit onto land at each end (rows 83 and 116); it shows from row 84
    // to row 115, where the channel is.
    Z1Room h("z3_water.tmj", "Hole37", {}, true);
    h.frames(2);
    auto columnAt = [&](double x) {
        const Image& img = h.g->worldImage();
        std::vector<Rgba> col;
        for (int y = 80; y < 120; ++y) col.push_back(img.at(int(x - h.g->view.x), int(y - h.g->view.y)));
        return col;
    };
    std::vector<Rgba> with = columnAt(95);
    h.g->first<Bridge>()->x = 300;
    h.frame();
    std::vector<Rgba> without = columnAt(95);
    for (int y = 80; y < 120; ++y) {
        bool differs = with[std::size_t(y - 80)] != without[std::size_t(y - 80)];
        EXPECT_EQ(differs, y >= 84 && y < 116) << "row " << y;
    }
}

}  // namespace
}  // namespace wp
