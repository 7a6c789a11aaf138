#include <gtest/gtest.h>

#include "elements/key.h"
#include "elements/laser.h"
#include "elements_z1_fixture.h"
#include "hud/restartpress.h"
#include "platform/sound/mixer.h"

namespace wp {
namespace {

using test::all;
using test::cueCount;
using test::cueStarted;
using test::Z1Room;

// z2_lasers: a 150-unit beam from (20, 60) running right and a 15-unit beam running up from
// (150, 190), both 100 / 20 / 0; the cup at (30, 25), the tee at (100, 182).
struct LaserRoom : Z1Room {
    Laser *beam = nullptr, *shortBeam = nullptr;
    explicit LaserRoom(const char* room, std::function<void(Game&)> extra = {})
        : Z1Room("z2_lasers.tmj", room, std::move(extra)) {
        std::vector<Laser*> lasers = all<Laser>(*g);
        if (lasers.size() == 2) {
            beam = lasers[0];
            shortBeam = lasers[1];
        }
    }
};

TEST(Z2Lasers, a_100_20_0_laser_kills_from_frame_5_to_48_of_each_201_frame_cycle) {
    LaserRoom h("Hole18_1");
    ASSERT_NE(h.beam, nullptr);
    EXPECT_EQ(h.beam->length(), 150);
    EXPECT_EQ(h.shortBeam->rotation, 90);
    // Frame 1 is the first after the phase was 0: the laser's first frame, then each wrap.
    std::vector<int> lethal, wraps, offCues, onCues;
    for (int f = 1; f <= 402; ++f) {
        h.frame();
        if (h.beam->lethal()) lethal.push_back(f);
        if (h.beam->ms == 0) wraps.push_back(f);
        offCues.resize(offCues.size() + std::size_t(cueCount(*h.g, "laserloopbegin")), f);
        onCues.resize(onCues.size() + std::size_t(cueCount(*h.g, "laserlooptail")), f);
    }
    EXPECT_EQ(wraps, (std::vector<int>{201, 402}));
    std::vector<int> want;
    for (int start : {0, 201})
        for (int f = 5; f <= 48; ++f) want.push_back(start + f);
    EXPECT_EQ(lethal, want);
    // The hum opens as the beam goes dark and tails off as it lights; the short beam is silent.
    EXPECT_EQ(offCues, (std::vector<int>{41, 242}));
    EXPECT_EQ(onCues, (std::vector<int>{202}));
}

struct LaserLoss {
    const char* room;
    double x, y, dir;     // where the ball is putted from, and which way
    double safeX, safeY;  // where it last lay safe
    bool toSafe;          // the new ball starts there (else the tee, with no strokes)
};

TEST(Z2Lasers, a_lasered_ball_starts_again_where_it_lay_safe_unless_lost_on_the_lines_of_its_placing) {
    const LaserLoss cases[] = {
        {"Hole18_1", 50, 100, 90, 50, 100, true},     // off both lines: back where it lay safe
        {"Hole18_1", 100, 182, 90, 100, 120, false},  // up its own column
        {"Hole18_1", 100, 182, 0, 120, 182, false},   // along its own row into the short beam
        {"Hole20", 50, 100, 90, 50, 100, false},      // the sweeping laser's hole starts again
    };
    for (const LaserLoss& k : cases) {
        SCOPED_TRACE(std::string(k.room) + " from " + std::to_string(k.x) + ", " + std::to_string(k.y));
        Key* key = nullptr;
        LaserRoom h(k.room, [&](Game& g) { key = g.create<Key>(30, 150); });
        h.frames(10);  // lit
        key->x += 400;
        h.strokes() = 2;
        Ball* b = h.ball();
        b->x = k.x;
        b->y = k.y;
        b->lsx = k.safeX;
        b->lsy = k.safeY;
        h.roll(8, k.dir);
        InstanceId lost = b->id;
        ASSERT_TRUE(h.until([&] { return h.g->find(lost) == nullptr; }, 120));
        EXPECT_TRUE(cueStarted(*h.g, "lasered"));
        EXPECT_EQ(h.c->sh, 2);
        Ball* fresh = h.ball();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->x, k.toSafe ? k.safeX : 100);
        EXPECT_EQ(fresh->y, k.toSafe ? k.safeY : 182);
        EXPECT_EQ(fresh->lsxx, fresh->x) << "placed there";
        EXPECT_EQ(fresh->lsyy, fresh->y);
        EXPECT_EQ(h.strokes(), k.toSafe ? 2 : 0);
        EXPECT_EQ(key->x == key->xstart, std::string(k.room) == "Hole20")
            << "only the restart puts keys back";
    }
}

TEST(Z2Lasers, a_dark_beam_does_no_harm) {
    LaserRoom h("Hole18_1");
    h.beam->ms = 50;  // dark
    h.frames(20);
    ASSERT_FALSE(h.beam->lethal());
    Ball* b = h.ball();
    b->x = 50;
    b->y = 70;
    h.roll(4, 90);
    InstanceId id = b->id;
    h.frames(5);
    EXPECT_EQ(h.g->find(id), b);
    EXPECT_LT(b->y, 60) << "through the beam";
}

TEST(Z2Lasers, the_sweeping_laser_hums_and_sweeps_once_the_ball_moves_and_waits_again_for_every_new_ball) {
    LaserRoom h("Hole20");
    h.frames(3);
    EXPECT_EQ(h.beam->y, 60) << "waiting";
    EXPECT_EQ(h.beam->ms, 0) << "its phase stands: it stays lit";
    EXPECT_FALSE(h.g->sound().isPlaying("laserloopbegin"));
    Ball* b = h.ball();
    b->x = 100;
    b->y = 120;
    h.roll(1, 0);
    h.frame();
    EXPECT_EQ(h.beam->go, 1);
    EXPECT_TRUE(cueStarted(*h.g, "laserloopbegin"));
    h.frames(40);
    EXPECT_NEAR(h.beam->y, 60 - 0.2 * 40, 1e-9) << "upward, 0.2 a frame from the next frame on";
    EXPECT_TRUE(h.g->sound().isPlaying("laserloopmiddle")) << "the hum runs on";
    EXPECT_EQ(h.beam->ms, 0);
    h.beam->y = 0.1;
    h.frame();
    EXPECT_EQ(h.beam->spd, 0.2) << "turns at the top";
    // The out-of-strokes panel stops the sweep; a cycling laser would hold its phase.
    h.c->retry = 1;
    double y = h.beam->y;
    h.frames(5);
    EXPECT_EQ(h.beam->y, y);
    h.c->retry = 0;
    b->hspd = b->vspd = 0;
    restartpress(*h.g);
    EXPECT_EQ(h.beam->y, 60);
    EXPECT_EQ(h.beam->go, 0);
    h.frames(2);
    EXPECT_FALSE(h.g->sound().isPlaying("laserloopbegin"));
    EXPECT_FALSE(h.g->sound().isPlaying("laserloopmiddle"));
}

TEST(Z2Lasers, cycling_lasers_hold_their_phase_while_the_out_of_strokes_panel_is_up) {
    LaserRoom h("Hole18_1");
    h.frames(10);
    h.c->retry = 1;
    double ms = h.beam->ms;
    h.frames(30);
    EXPECT_EQ(h.beam->ms, ms);
    EXPECT_TRUE(h.beam->lethal()) << "lit as it was";
    h.c->retry = 0;
    h.frame();
    EXPECT_EQ(h.beam->ms, ms + 0.5);
}

}  // namespace
}  // namespace wp
