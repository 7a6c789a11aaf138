#include <gtest/gtest.h>

#include "ball/ball_lost.h"
#include "ball/ball_present.h"
#include "core/clone.h"
#include "core/path_probes.h"
#include "elements/cloner.h"
#include "elements/clonesparks.h"
#include "elements/golfcart.h"
#include "elements/key.h"
#include "elements/laser.h"
#include "elements/mole.h"
#include "elements/pin.h"
#include "elements/plate.h"
#include "elements/spikes.h"
#include "elements_z1_fixture.h"
#include "fixture_check.h"
#include "hud/restartpress.h"

namespace wp {
namespace {

using test::all;
using test::cueCount;
using test::cueStarted;
using test::Z1Room;

// z2_cloners: two lanes split by a wall at x 96..104; the cloner in the top wall of the left lane
// at (50, 5), its exit in the top wall of the right lane at (150, 5), both facing down; the cup at
// (150, 100) in the clone's lane; the tee at (100 - 50, 182).
struct ClonerRoom : Z1Room {
    Cloner* cloner = nullptr;
    Clonee* exit = nullptr;
    // The extra function goes to the base class and has run by the time this body looks up the
    // pads, so objects it adds take part in the first frame as well.
    explicit ClonerRoom(const char* room = "Hole13_1", std::function<void(Game&)> extra = {})
        : Z1Room("z2_cloners.tmj", room, std::move(extra)) {
        cloner = g->first<Cloner>();
        exit = g->first<Clonee>();
        frame();
    }
    // A clone lying still at (x, y).
    Clone* cloneAt(double x, double y) {
        Clone* k = g->create<Clone>(x, y);
        return k;
    }
    // The ball touches the cloner where it lies now.
    void touch(ClonePad* pad) {
        // Fills in the probe result by hand, with one pad met and the other fields left at their
        // defaults, so the contact rules run without moving the ball. The pad's real type decides
        // which field it goes into.
        PathProbes p;
        if (pad->is<Cloner>())
            p.cloner = static_cast<Cloner*>(pad);
        else
            p.clonee = static_cast<Clonee*>(pad);
        ballTouchesPads(*ball(), p);
    }
};

TEST(Z2Cloners,
     a_putt_into_the_cloner_makes_a_clone_at_the_exit_plus_the_balls_offset_moving_as_the_ball_moves) {
    ClonerRoom h;
    ASSERT_NE(h.cloner, nullptr);
    ASSERT_NE(h.exit, nullptr);
    EXPECT_EQ(h.cloner->cex, h.exit->id);
    h.putt(0, -100);
    ASSERT_TRUE(h.until([&] { return h.g->exists<Clone>(); }, 120));
    EXPECT_TRUE(cueStarted(*h.g, "clonecreate"));
    Ball* b = h.ball();
    Clone* k = h.g->first<Clone>();
    EXPECT_DOUBLE_EQ(k->x - h.exit->x, b->x - h.cloner->x);
    EXPECT_DOUBLE_EQ(k->y - h.exit->y, b->y - h.cloner->y);
    EXPECT_EQ(k->hspd, b->hspd);
    EXPECT_EQ(k->vspd, b->vspd);
    EXPECT_EQ(k->h_dir, b->h_dir);
    EXPECT_EQ(k->v_dir, b->v_dir);
    EXPECT_EQ(h.cloner->expired, 1);
    EXPECT_EQ(h.exit->expired, 1);
    EXPECT_GT(h.cloner->h, 0.5) << "lit";
    EXPECT_GT(h.g->count<Clonespark>(), 0) << "the cloner's bounce sparks and the exit's burst";
    // Both roll down their lanes alike, the clone over the cup.
    for (int i = 0; i < 30; ++i) {
        h.frame();
        ASSERT_NEAR(k->x - 100, b->x, 1e-9);
        ASSERT_NEAR(k->y, b->y, 1e-9);
    }
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(h.g->count<Clone>(), 1);
    EXPECT_EQ(b->in, 0);
}

TEST(Z2Cloners, the_exits_rotation_turns_the_balls_offset_but_never_the_velocity) {
    struct Case {
        const char* room;
        double exitRotation;
        double dx, dy;  // the clone from the exit, for a ball 3 right of and 6 below the cloner
    };
    // Each quarter turn of the exit takes an offset (dx, dy) to (dy, -dx), with y growing
    // downward: (3, 6) becomes (6, -3), then (-3, -6), then (-6, 3). In Hole2 the unturned offset
    // gets 1 added in x, so 3 becomes 4.
    const Case cases[] = {
        {"Hole13_1", 0, 3, 6},    {"Hole13_1", 90, 6, -3}, {"Hole13_1", 180, -3, -6},
        {"Hole13_1", 270, -6, 3}, {"Hole2", 0, 4, 6},  // this hole puts the clone a unit further right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " exit at " + std::to_string(int(c.exitRotation)));
        ClonerRoom h(c.room);
        h.exit->rotation = c.exitRotation;
        Ball* b = h.ball();
        b->x = h.cloner->x + 3;
        b->y = h.cloner->y + 6;
        // A slanting direction is used so that a velocity wrongly turned along with the offset
        // would show in h_dir and v_dir.
        h.roll(2.5, 30);
        h.touch(h.cloner);
        Clone* k = h.g->first<Clone>();
        ASSERT_NE(k, nullptr);
        EXPECT_DOUBLE_EQ(k->x - h.exit->x, c.dx);
        EXPECT_DOUBLE_EQ(k->y - h.exit->y, c.dy);
        EXPECT_EQ(k->h_dir, 30);
        EXPECT_EQ(k->v_dir, 30);
        EXPECT_EQ(k->hspd, 2.5);
    }
}

TEST(Z2Cloners, a_spent_pad_sounds_clonefailed_once_per_contact_and_never_makes_a_clone) {
    for (bool atExit : {false, true}) {
        SCOPED_TRACE(atExit ? "the exit" : "the spent cloner");
        ClonerRoom h;
        h.cloner->expired = 1;
        ClonePad* pad = atExit ? static_cast<ClonePad*>(h.exit) : h.cloner;
        std::vector<int> failed;
        // In contact for 10 frames, away for 7, touched again.
        for (int f = 0; f < 20; ++f) {
            if (f < 10 || f == 17) h.touch(pad);
            h.frame();
            if (cueCount(*h.g, "clonefailed")) failed.push_back(f);
        }
        EXPECT_EQ(failed, (std::vector<int>{0, 17}));
        EXPECT_FALSE(h.g->exists<Clone>());
    }
}

TEST(Z2Cloners, a_clone_lost_on_spikes_rearms_every_pad_and_one_lost_to_a_laser_does_not) {
    for (bool spikes : {true, false}) {
        SCOPED_TRACE(spikes ? "spikes" : "laser");
        ClonerRoom h("Hole13_1", [&](Game& g) {
            if (spikes) {
                g.create<Spikes>(150, 120);
            } else {
                Laser* l = g.create<Laser>(110, 120);
                l->scale_x = 80;
                l->upto = l->swtch = 1000;
                l->lmp = 1;
            }
        });
        h.cloner->expired = h.exit->expired = 1;
        Clone* k = h.cloneAt(150, 160);
        k->hspd = k->vspd = 3;
        k->h_dir = k->v_dir = 90;
        InstanceId lost = k->id;
        ASSERT_TRUE(h.until([&] { return !h.g->find(lost); }, 40));
        EXPECT_TRUE(cueStarted(*h.g, spikes ? "spiked" : "lasered"));
        EXPECT_EQ(h.c->sh, 2);
        EXPECT_EQ(h.cloner->expired, spikes ? 0 : 1);
        EXPECT_EQ(h.exit->expired, spikes ? 0 : 1);
        EXPECT_NE(h.ball(), nullptr) << "nothing replaces a clone, and the ball stays";
    }
}

TEST(Z2Cloners, a_fresh_ball_or_the_hole_reset_removes_the_clones_and_rearms_the_pads) {
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "hole reset" : "fresh ball");
        ClonerRoom h("Hole67");  // its clones drag trails of their own
        h.touch(h.cloner);
        ASSERT_EQ(h.g->count<Clone>(), 1);
        ASSERT_EQ(h.g->count<Ctrail>(), 1);
        if (reset)
            restartpress(*h.g);
        else
            die(*h.ball());
        // Both ways of losing the clones are checked after one more frame, so clones and pads have
        // had a step to react.
        h.frame();
        EXPECT_FALSE(h.g->exists<Clone>());
        EXPECT_EQ(h.cloner->expired, 0);
        EXPECT_EQ(h.exit->expired, 0);
        if (reset) {
            EXPECT_FALSE(h.g->exists<Ctrail>());
        }
    }
}

TEST(Z2Cloners, a_short_drag_shoots_the_clones_only_and_a_longer_one_shoots_both_alike) {
    struct Case {
        double drag;
        bool ballShot;
    };
    for (Case c : {Case{2, false}, Case{40, true}}) {
        SCOPED_TRACE(c.drag);
        ClonerRoom h;
        Clone* k = h.cloneAt(150, 150);
        // Gives the new clone a frame in the room before the shot is made.
        h.frame();
        h.putt(0, -c.drag);
        EXPECT_GT(k->vspd, 0);
        EXPECT_EQ(k->v_dir, 90);
        // The drag of 2 moves the clone and leaves the ball at rest, and no stroke is counted.
        // With 40 the ball goes too, one stroke is counted, and both speeds have to match exactly.
        EXPECT_EQ(h.strokes(), c.ballShot ? 1 : 0);
        if (c.ballShot) {
            EXPECT_EQ(k->vspd, h.ball()->vspd);
            EXPECT_EQ(k->hspd, h.ball()->hspd);
        } else {
            EXPECT_EQ(h.ball()->vspd, 0);
        }
    }
}

TEST(Z2Cloners, two_active_cloners_on_one_putt_make_two_clones_and_the_next_putt_shoots_both) {
    Cloner* second = nullptr;
    Clonee* secondExit = nullptr;
    ClonerRoom h("Hole13_1", [&](Game& g) {
        secondExit = g.create<Clonee>(150, 195);
        // At rotation 0 an exit faces down from the top wall; this one sits near the bottom, so it
        // is turned by 180 to face up into the lane.
        secondExit->rotation = 180;
        second = g.create<Cloner>(30, 5);
        // A cloner made in code has no map property to take its exit from, so the link is set
        // here.
        second->cex = secondExit->id;
    });
    h.touch(h.cloner);
    h.touch(second);
    std::vector<Clone*> clones = all<Clone>(*h.g);
    ASSERT_EQ(clones.size(), 2u);
    // Both clones are stopped first, so a positive hspd afterwards can come only from the next
    // putt. The ball is likewise set down in its lane with speed 0 and given two frames before it
    // is shot.
    for (Clone* k : clones) k->hspd = k->vspd = 0;
    h.ball()->x = 50;
    h.ball()->y = 150;
    h.roll(0, 90);
    h.frames(2);
    h.putt(20, 0);
    for (Clone* k : clones) {
        EXPECT_GT(k->hspd, 0);
        EXPECT_EQ(k->h_dir, 0) << "shot the ball's way";
    }
}

TEST(Z2Cloners, a_clone_passes_carts_and_the_cup_strikes_keys_and_pins_and_never_whacks_a_mole) {
    // Up the clone's lane: a cart, a key, the cup, then what it bounces from.
    for (bool mole : {false, true}) {
        SCOPED_TRACE(mole ? "mole" : "pin");
        Key* key = nullptr;
        Mole* m = nullptr;
        ClonerRoom h("Hole13_1", [&](Game& g) {
            g.create<Golfcart>(150, 170);
            key = g.create<Key>(150, 150);
            if (mole)
                m = g.create<Mole>(150, 60);
            else
                g.create<Pin>(150, 60);
        });
        if (m) m->up = 1;
        Clone* k = h.cloneAt(150, 185);
        k->h_dir = k->v_dir = 90;
        std::vector<std::string> heard;
        for (int i = 0; i < 200 && k->v_dir == 90; ++i) {
            k->vspd = 1.5;  // slow enough for the ball to drop at the cup
            h.frame();
            for (const char* cue : {"keyhit", "keyhit1", "bowling", "molewhack", "hole"})
                if (cueStarted(*h.g, cue)) heard.push_back(cue);
        }
        EXPECT_EQ(k->v_dir, 270) << "it bounced";
        std::vector<std::string> want = {"keyhit"};
        if (!mole) want.push_back("bowling");
        EXPECT_EQ(heard, want);
        EXPECT_EQ(key->unlocked, 1);
        EXPECT_EQ(h.ball()->keysound, 0) << "the ball's count is its own";
        if (m) {
            EXPECT_EQ(m->hit, 0);
        }
        EXPECT_EQ(h.ball()->in, 0);
        EXPECT_TRUE(h.g->find(k->id)) << "unharmed by the cart";
    }
}

// z2_plates: plate A at (50, 150), plate B at (150, 150), B's gate in a hedge at y 95..105.
TEST(Z2Cloners, a_clone_on_a_plate_when_the_ball_is_ready_is_trapped_and_holds_it_through_ball_losses) {
    Z1Room h("z2_plates.tmj", "Hole12");
    h.frame();
    Plate* a = all<Plate>(*h.g)[0];
    Clone* k = h.g->create<Clone>(a->x + 4, a->y + 3);
    h.frame();
    EXPECT_EQ(k->trapped, 1);
    EXPECT_EQ(a->cloned, 1);
    EXPECT_TRUE(cueStarted(*h.g, "cloneplatepush"));
    InstanceId gone = k->id;
    ASSERT_TRUE(h.until([&] { return !h.g->find(gone); }, 60));
    EXPECT_EQ(a->fill, 1);
    die(*h.ball());
    int ticks = 0;
    for (int i = 0; i < 300; ++i) {
        h.frame();
        ticks += cueCount(*h.g, "platetick");
    }
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(a->timer, 268.5) << "held, no countdown";
    EXPECT_EQ(a->cloned, 1);
    restartpress(*h.g);
    EXPECT_EQ(a->cloned, 0);
    EXPECT_EQ(a->fill, 0);
}

TEST(Z2Cloners, a_clone_crossing_a_plate_during_a_shot_only_makes_it_look_pressed) {
    Z1Room h("z2_plates.tmj", "Hole12");
    h.frame();
    Plate* a = all<Plate>(*h.g)[0];
    h.roll(1, 90);  // the ball rolls: it is not ready
    Clone* k = h.g->create<Clone>(a->x, a->y + 20);
    k->vspd = 1.5;
    ASSERT_TRUE(h.until([&] { return a->cloneheld == 1; }, 30));
    EXPECT_TRUE(cueStarted(*h.g, "platepush"));
    EXPECT_EQ(k->trapped, 0);
    EXPECT_EQ(a->frame, 3) << "pressed";
    EXPECT_FALSE(a->holdsGates());
    ASSERT_TRUE(h.until(
        [&] {
            h.ball()->vspd = 1;
            return a->cloneheld == 0;
        },
        40));
    EXPECT_TRUE(cueStarted(*h.g, "platerelease"));
    EXPECT_FALSE(a->holdsGates());
}

TEST(Z2Cloners, the_checker_wants_pads_turned_in_quarter_turns_and_every_cloner_linked_to_an_exit) {
    LevelsReport rep = test::checkFixtureAs("z2_cloners.tmj", "Hole13_1", [](nlohmann::json& objects) {
        for (nlohmann::json& o : objects) {
            if (o["type"] == "cloner") {
                // Map rotation runs clockwise and the game's runs counter-clockwise, so 45 here is
                // reported as 360 - 45 = 315. It is no quarter turn and has to be refused.
                o["rotation"] = 45;
                // Dropping the properties removes the cex link, which gives three of the expected
                // errors: the missing link, the cloner's count of 0 exits and the clonee's count
                // of 0 cloners.
                o.erase("properties");
            }
            // A quarter turn is allowed, so the exit's rotation must add no error of its own.
            if (o["type"] == "clonee") o["rotation"] = 90;
        }
    });
    std::vector<std::string> about;
    // Keeps the messages that mention clones or cex, so other complaints about the altered map do
    // not matter. Those kept are compared in order.
    for (const levels::MapProblem& p : rep.errors)
        if (p.problem.find("clone") != std::string::npos || p.problem.find("cex") != std::string::npos)
            about.push_back(p.problem);
    EXPECT_EQ(about, (std::vector<std::string>{
                         "no \"cex\" link: every cloner needs one",
                         "a cloner links exactly one clonee; this one links 0",
                         "a clonee is linked from exactly one cloner; this one from 0",
                         "a cloner faces play at rotation 0, 90, 180 or 270; this one is at 315",
                     }));
}

}  // namespace
}  // namespace wp
