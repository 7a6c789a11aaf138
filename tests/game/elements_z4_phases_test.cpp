#include <gtest/gtest.h>

#include <vector>

#include "core/clone.h"
#include "elements/conveyors.h"
#include "elements/gate1.h"
#include "elements/switch.h"
#include "elements/zone4wall.h"
#include "elements_z4_fixture.h"
#include "hud/restartpress.h"
#include "pause/pause.h"
#include "platform/draw/sprite_bank.h"
#include "platform/input.h"

namespace wp {
namespace {

using test::all;
using test::cueCount;
using test::cueStarted;
using test::Z1Room;

// z4_phases (as Hole55): the zone wall first in the map; its first layout has a wall at x 140..180,
// y 90..100, its second one at x 20..60 instead; default switches A (40, 60) and B (80, 60), a
// version-0 switch C (100, 130) that starts off the course; a switch conveyor across x 150..190,
// y 20..32 and a switching dark belt across x 20..50, y 20..32; the tee at (100, 182).
struct PhaseRoom : Z1Room {
    Zone4wall* wall = nullptr;
    Switch *a = nullptr, *b = nullptr, *c0 = nullptr;
    Switchslide* belt = nullptr;
    Slided* darkBelt = nullptr;
    explicit PhaseRoom(bool pixels = false) : Z1Room("z4_phases.tmj", "Hole55", {}, pixels, true) {
        wall = g->first<Zone4wall>();
        std::vector<Switch*> s = all<Switch>(*g);
        if (s.size() == 3) {
            a = s[0];
            b = s[1];
            c0 = s[2];
        }
        belt = g->first<Switchslide>();
        darkBelt = g->first<Slided>();
        frame();
    }
    bool wallAt(double x, double y) const {
        Instance* w = g->atPoint(x, y, Zone4wall::kind());
        return w != nullptr;
    }
    // A short putt to the side, ending at rest well away from every piece.
    void sidePutt(int k) {
        putt(k % 2 == 0 ? -15 : 15, 0);
        ASSERT_TRUE(settle());
        frame();
    }
};

TEST(Z4Phases, each_putt_that_ends_at_rest_flips_the_phase_and_everything_follows_it) {
    PhaseRoom h;
    ASSERT_NE(h.wall, nullptr);
    ASSERT_NE(h.c0, nullptr);
    ASSERT_NE(h.belt, nullptr);
    ASSERT_NE(h.darkBelt, nullptr);
    auto expectPhase = [&](bool first) {
        EXPECT_EQ(h.wall->on, first ? 1 : 0);
        EXPECT_EQ(h.wallAt(160, 95), first) << "the first layout's wall";
        EXPECT_EQ(h.wallAt(40, 95), !first) << "the second layout's wall";
        EXPECT_TRUE(h.wallAt(4, 100)) << "the walls of both";
        for (Switch* s : {h.a, h.b}) EXPECT_EQ(s->x, first ? s->xstart : kOffCourseX);
        EXPECT_EQ(h.c0->x, first ? kOffCourseX : h.c0->xstart);
        EXPECT_EQ(h.belt->rotation, first ? 0 : 180);
        EXPECT_EQ(h.g->atPoint(185, 30, Switchslide::kind()), h.belt) << "it turns where it lies";
        EXPECT_EQ(h.g->atPoint(155, 22, Switchslide::kind()), h.belt);
        EXPECT_EQ(h.g->atPoint(140, 26, Switchslide::kind()), nullptr);
        EXPECT_EQ(h.darkBelt->rotation, first ? 0 : 180);
        EXPECT_EQ(h.g->atPoint(48, 30, Slided::kind()), h.darkBelt);
    };
    expectPhase(true);
    // The cues of each flip: switches here, and a switch conveyor.
    const char* flipCue[2] = {"switchv2", "switchv1"};
    for (int putt = 1; putt <= 3; ++putt) {
        SCOPED_TRACE(putt);
        h.putt(putt % 2 ? -15 : 15, 0);
        std::vector<std::string> cues;
        for (int f = 0, ready = 0; f < 900 && ready < 3; ++f) {
            h.frame();
            for (const char* c : {"switchv1", "switchv2", "beltswitch"})
                if (cueStarted(*h.g, c)) cues.push_back(c);
            ready += h.ball()->go == 1;
        }
        EXPECT_EQ(cues, (std::vector<std::string>{flipCue[(putt - 1) % 2], "beltswitch"}));
        expectPhase(putt % 2 == 0);
    }
}

TEST(Z4Phases, the_pause_menu_opened_and_closed_at_rest_flips_nothing) {
    // The zone wall steps before the ball here, so in the frame the menu closes it still sees the
    // ball as the paused drawing left it.
    PhaseRoom h;
    h.frames(5);
    ASSERT_EQ(h.ball()->go, 1);
    Pause* menu = h.g->first<Pause>();
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < 2; ++i) {
        h.d->key(key::Backspace);
        h.frames(30);
        ASSERT_EQ(menu->paused, 1 - i);
    }
    EXPECT_EQ(h.wall->on, 1);
    EXPECT_EQ(h.wall->hang, 0);
    EXPECT_EQ(h.a->x, h.a->xstart);
    EXPECT_EQ(h.a->hang, 0);
    EXPECT_EQ(h.c0->x, kOffCourseX);
}

// The ball (or a clone) runs right into B and comes back into A within 10 frames. The camera is
// away from its rest, so a block's height holds as set.
TEST(Z4Phases, a_block_pops_with_one_sound_for_strikes_within_10_frames_and_none_while_it_pops_up) {
    struct Case {
        const char* what;
        double wA, wB;
        std::string sounded;  // the blocks that sounded, in order
        bool clone = false;
    };
    for (const Case& k : {Case{"both settled: B sounds, A is muted", 2, 2, "B"},
                          Case{"B still popping up: silent, A sounds", 2, 8, "A"},
                          Case{"both popping up", 6, 7, ""}, Case{"a clone, both settled", 2, 2, "B", true},
                          Case{"a clone, B still popping up", 2, 8, "A", true}}) {
        SCOPED_TRACE(k.what);
        PhaseRoom h;
        h.frames(3);
        h.c->vx = 60;
        h.a->w = k.wA;
        h.b->w = k.wB;
        // The ball, or a clone rolling there while the ball rests aside.
        double* x = nullptr;
        double* pitch = nullptr;
        if (k.clone) {
            Clone* clone = h.g->create<Clone>(60, 60);
            clone->hspd = clone->vspd = 3;
            clone->h_dir = clone->v_dir = 0;
            x = &clone->x;
            pitch = &clone->pitchmp;
        } else {
            Ball* ball = h.ball();
            ball->x = 60;
            ball->y = 60;
            h.roll(3, 0);
            x = &ball->x;
            pitch = &ball->pitchmp;
        }
        std::string sounded;
        int wallCues = 0;
        for (int f = 1; f <= 12; ++f) {
            h.frame();
            if (cueStarted(*h.g, "switchbounce")) sounded += *x > 60 ? "B" : "A";
            for (const char* c : {"wallbounce", "wallbounce1", "wallbounce2", "wallbounce3"})
                wallCues += cueCount(*h.g, c);
        }
        EXPECT_EQ(sounded, k.sounded);
        if (k.clone) {
            EXPECT_EQ(wallCues, 2) << "a clone's bounces sound as off any wall";
            EXPECT_EQ(*pitch, 3);
        } else {
            EXPECT_EQ(wallCues, 0) << "the ball's bounce off a block has no cue of its own";
            EXPECT_EQ(*pitch, 1) << "nor does its cue sequence climb";
        }
        EXPECT_EQ(h.a->w, 8) << "struck: popped up";
        EXPECT_EQ(h.b->w, 8);
        EXPECT_GT(*x, 50);
        EXPECT_LT(*x, 70);
    }
}

TEST(Z4Phases, a_restart_puts_back_the_first_phase_and_the_blocks_toggle_into_it_when_the_ball_is_ready) {
    PhaseRoom h;
    h.sidePutt(0);
    ASSERT_EQ(h.wall->on, 0);
    // The next putt is under way when the hole is restarted.
    h.roll(1, 180);
    h.frames(3);
    ASSERT_EQ(h.a->hang, 1);
    h.ball()->hspd = h.ball()->vspd = 0;
    restartpress(*h.g);
    EXPECT_EQ(h.wall->on, 1);
    EXPECT_EQ(h.wall->start, 0);
    EXPECT_EQ(h.wall->hang, 0);
    EXPECT_EQ(h.c0->on, 0) << "version 0 takes the other phase's place ...";
    EXPECT_EQ(h.a->on, 1);
    EXPECT_EQ(h.a->hang, 1);
    h.frames(3);
    EXPECT_EQ(h.c0->x, kOffCourseX) << "... and toggles back with the ball ready";
    EXPECT_EQ(h.a->x, h.a->xstart);
    EXPECT_EQ(h.wall->on, 1);
    EXPECT_EQ(h.wall->start, 1);
    h.sidePutt(1);
    EXPECT_EQ(h.wall->on, 0);
    EXPECT_EQ(h.c0->x, h.c0->xstart);
}

// The zone wall draws its phase's layout in sandstone on the sand: the two pictures differ just
// where the layouts do, and a flip shows the other one.
TEST(Z4Phases, the_zone_wall_draws_the_layout_of_its_phase) {
    PhaseRoom h(true);
    h.frames(200);  // the camera at rest
    const Image* first = h.wall->phasePicture(true, false);
    const Image* second = h.wall->phasePicture(false, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(h.wall->phasePicture(true, true), nullptr) << "and a night picture for each";
    auto at = [](const Image* img, int x, int y) { return img->at(x + 4, y + 160); };
    // Where the layouts differ (with the 3-unit shadows below and to the right).
    auto inBox = [](int x, int y, int left, int top) {
        return x >= left && x < left + 44 && y >= top && y < top + 14;
    };
    int differ[2] = {0, 0}, elsewhere = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            bool d = at(first, x, y) != at(second, x, y);
            if (inBox(x, y, 140, 90))
                differ[0] += d;
            else if (inBox(x, y, 20, 90))
                differ[1] += d;
            else
                elsewhere += d;
        }
    EXPECT_GT(differ[0], 300);
    EXPECT_GT(differ[1], 300);
    EXPECT_EQ(elsewhere, 0);
    auto shown = [&](int x, int y) {
        return h.g->worldImage().at(int(x - h.g->view.x), int(y - h.g->view.y));
    };
    auto showing = [&](const Image* img) {
        for (int y = 88; y < 104; ++y)
            for (int x = 16; x < 184; ++x)
                if (shown(x, y) != at(img, x, y)) return false;
        return true;
    };
    EXPECT_TRUE(showing(first));
    h.sidePutt(0);
    h.frames(60);  // the version-0 block below has popped up and settled
    EXPECT_TRUE(showing(second));
}

TEST(Z4Phases, a_block_on_the_course_shows_its_dark_look_and_one_off_it_none) {
    PhaseRoom h(true);
    Instance* looks = h.g->create(test::DarkLooks::looksKind(), 0, 0);
    looks->depth = -10000;
    h.frames(200);
    auto shown = [&](double x, double y) {
        return h.g->worldImage().at(int(x - h.g->view.x), int(y - h.g->view.y));
    };
    // The face of a block's top, 1 unit above its place: left of its mark, below its bevel.
    const Sprite& art = h.g->sprites().get("spr_switch2");
    auto face = [&](int frame) { return art.frame(frame).at(4, 12); };
    EXPECT_EQ(shown(h.a->x - 6, h.a->y + 1), face(4)) << "version 1, in the dark";
    EXPECT_NE(face(4), face(1));
    EXPECT_NE(shown(h.c0->xstart - 6, h.c0->y + 1), face(3)) << "version 0 is off the course";
    h.sidePutt(0);
    h.frames(60);
    EXPECT_EQ(shown(h.c0->x - 6, h.c0->y + 1), face(3));
    EXPECT_NE(shown(h.a->xstart - 6, h.a->y + 1), face(4));
}

TEST(Z4Phases, the_checker_wants_version_0_switches_and_only_them_to_start_off_the_course) {
    const nlohmann::json placed = test::fixtureJson("z4_phases.tmj");
    struct Case {
        const char* what;
        int object;  // of the pieces layer: 0 is switch A, 2 the version-0 switch
        nlohmann::json properties;
        std::vector<std::string> errors;
    };
    const std::string v0 = "a version-0 switch starts off the course: its set-up gives on = 1";
    const std::string v1 = "only version-0 switches start with on = 1";
    for (const Case& k : {Case{"as placed", -1, {}, {}},
                          Case{"version 0 on the course",
                               2,
                               nlohmann::json::parse(R"([{"name": "version", "type": "float", "value": 0}])"),
                               {v0}},
                          Case{"a default switch off it",
                               0,
                               nlohmann::json::parse(R"([{"name": "on", "type": "float", "value": 1}])"),
                               {v1}}}) {
        SCOPED_TRACE(k.what);
        nlohmann::json map = placed;
        if (k.object >= 0) map["layers"][2]["objects"][std::size_t(k.object)]["properties"] = k.properties;
        EXPECT_EQ(test::checkedAlone(map, "Hole55", "switch"), k.errors);
    }
}

TEST(Z4Phases, the_checker_wants_walls_on_both_layers_of_a_zone_wall) {
    nlohmann::json map = test::fixtureJson("z4_phases.tmj");
    EXPECT_EQ(test::checkedAlone(map, "Hole55", "zone wall"), std::vector<std::string>{});
    map["layers"][1]["objects"] = nlohmann::json::array();
    EXPECT_EQ(
        test::checkedAlone(map, "Hole55", "zone wall"),
        std::vector<std::string>{
            "the zone wall's phases are drawn from the layers walls and walls2; \"walls2\" has no walls"});
}

}  // namespace
}  // namespace wp
