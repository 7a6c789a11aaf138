#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/ball.h"
#include "core/controller.h"
#include "core/globals.h"
#include "core/save_file.h"
#include "game_fixture.h"
#include "named_fields.h"
#include "platform/ini.h"

namespace wp {
namespace {

constexpr double kBallX = 100, kBallY = 150;

// A hole with a resting ball and the camera settled on the course, so that the pointer's room
// position does not drift between frames.
struct Shot {
    // The driver is built on *g, so g is declared first: members are destroyed in reverse order,
    // and the driver goes before its game.
    std::unique_ptr<Game> g;
    Controller* c = nullptr;
    Ball* b = nullptr;
    std::unique_ptr<test::Driver> d;

    explicit Shot(const char* room = "Hole1", std::function<void(Game&)> extra = {}) {
        test::GameSetup s;
        s.room = roomByName(room);
        // The extra step runs before the ball is created, so pieces it makes already exist when
        // the ball's creation hooks run. It is captured by value because the setup stores this
        // callback beyond the current statement.
        s.build = [extra](Game& game, int) {
            if (extra) extra(game);
            game.create<Ball>(kBallX, kBallY);
        };
        g = test::makeGame(s);
        c = controllerOf(*g);
        b = g->first<Ball>();
        d = std::make_unique<test::Driver>(*g);
        d->frame();
        // A hole with a ball has its camera rest at 1. Setting that directly skips the long ease
        // from the left, and the next frame runs the game with the settled view.
        c->vx = 1;
        d->frame();
    }
    double strokes() const { return c->r[std::size_t(holeIndex(g->room()))]; }
    // The putt's speed: the step that follows the release has already decayed it once.
    double puttSpeed() const { return b->hspd / b->mdecay; }
    // Press at (px, py), drag by (dx, dy) in one frame, hold for `hold` frames, release.
    void flick(double px, double py, double dx, double dy, int hold = 0) {
        d->press(px, py).frame();
        d->move(px + dx, py + dy).frame();
        d->frames(hold);
        d->release(px + dx, py + dy).frame();
    }
};

// A piece of this test alone that counts the hooks a fresh ball runs.
struct Counting : Piece {
    WP_KIND(Counting, "counting", Piece)
    int rearmed = 0, newBalls = 0;
    void rearm() override { ++rearmed; }
    void newBall() override {
        EXPECT_EQ(rearmed, 1) << "every piece re-arms before the new-ball hooks run";
        ++newBalls;
    }
};

TEST(BallCreation, starts_resting_with_its_aim_on_itself_and_the_course_rearmed) {
    const KindInfo& rings = test::kindOrStandIn("actualcircles");
    const KindInfo& trail = test::kindOrStandIn("trail");
    Counting* piece = nullptr;
    // The piece is captured by reference, since it is created inside the game's build step and
    // read after the fixture is ready.
    Shot s("Hole1", [&](Game& g) { piece = g.create<Counting>(50, 40); });
    EXPECT_EQ(piece->rearmed, 1);
    EXPECT_EQ(piece->newBalls, 1);
    EXPECT_EQ(s.g->listOf(trail).size(), 1u);
    EXPECT_GE(s.g->listOf(rings).size(), 1u);

    Ball* b = s.b;
    EXPECT_EQ(b->lsx, kBallX);
    EXPECT_EQ(b->lsyy, kBallY);
    EXPECT_EQ(b->strokesprite, 38);
    EXPECT_EQ(b->pressedit, 0);
    EXPECT_EQ(b->mdecay, 0.97);
}

TEST(BallCreation, hole2_nudges_the_ball) {
    Shot two("Hole2");
    EXPECT_EQ(two.b->x, kBallX + 1);
    // xstart keeps the place of creation, so the shift of one unit shows in x alone.
    EXPECT_EQ(two.b->xstart, kBallX);
    EXPECT_EQ(two.b->lsx, kBallX + 1);  // the resting ball is its own last safe place
}

TEST(BallCreation, destroying_the_ball_takes_its_trails) {
    const KindInfo& trail = test::kindOrStandIn("trail");
    Shot s;
    // Without trails here, the emptiness check after the destruction would pass without proving a
    // thing.
    ASSERT_FALSE(s.g->listOf(trail).empty());
    destroyBall(*s.b);
    s.d->frame();
    EXPECT_TRUE(s.g->listOf(trail).empty());
    EXPECT_FALSE(s.g->exists<Ball>());
}

TEST(Readiness, ready_at_rest_with_rings_then_blocked_by_the_limit) {
    const KindInfo& rings = test::kindOrStandIn("actualcircles");
    Shot s;
    EXPECT_EQ(s.b->go, 1);
    EXPECT_EQ(s.b->gonext, 1);

    // Put the ball in motion by hand. The raised pitchmp has to be back at 1 once the ball is
    // ready again.
    s.b->hspd = 1;
    s.b->h_dir = 0;
    s.b->pitchmp = 4;
    s.d->frame();
    EXPECT_EQ(s.b->go, 0);
    EXPECT_EQ(s.b->gonext, 0);
    // Remember the existing rings by id. Comparing list sizes would not do, because old rings may
    // vanish during the roll.
    std::vector<InstanceId> before;
    for (Instance* r : s.g->listOf(rings)) before.push_back(r->id);
    // Losing 3 percent a frame, a speed of 1 falls under 0.08 after about 83 frames, so 200 leaves
    // ample room and still ends the loop if the ball never becomes ready.
    for (int f = 0; f < 200 && s.b->go == 0; ++f) s.d->frame();
    EXPECT_EQ(s.b->go, 1);
    EXPECT_EQ(s.b->pitchmp, 1);
    // Rings fade and remove themselves; becoming ready made a new one.
    int made = 0;
    for (Instance* r : s.g->listOf(rings))
        if (r->alive() && std::find(before.begin(), before.end(), r->id) == before.end()) ++made;
    EXPECT_EQ(made, 1);

    // The limit is 5 + 3 = 8, so 9 sets the flag. A count of 6 would not set it by itself, which
    // shows that the flag, once set, outlasts a small drop in the count.
    s.c->r[0] = 9;  // par 5: over par + 3
    s.d->frame();
    EXPECT_EQ(s.c->overlimit, 1);
    EXPECT_EQ(s.b->go, 0);
    s.c->r[0] = 6;  // above par, still over the limit flag
    s.d->frame();
    EXPECT_EQ(s.b->go, 0);
    s.c->r[0] = 0;  // the hole was reset: the ball may be putted at once
    s.d->frame();
    EXPECT_EQ(s.b->go, 1);
}

TEST(Aim, a_long_drag_is_held_to_100_units) {
    Shot s;
    // The drag of 200 is cut to 100, and 60 held frames let the shown point catch up. Speed is the
    // aim's length divided by 13. Angles run counter-clockwise with y growing downward, so a
    // downward drag sends the ball up, at 90.
    s.flick(100, 50, 0, 200, 60);
    EXPECT_NEAR(s.puttSpeed(), 100.0 / 13, 1e-6);
    EXPECT_EQ(s.b->vspd, s.b->hspd);
    EXPECT_DOUBLE_EQ(s.b->h_dir, 90);
    EXPECT_DOUBLE_EQ(s.b->dir, 90);
}

TEST(Aim, both_aim_points_stay_within_100_units_while_dragging) {
    Shot s;
    s.d->press(60, 40).frame();
    s.d->move(160, 240).frame();
    double dist = std::hypot(s.b->endxx - s.b->x, s.b->endyy - s.b->y);
    // Rounding the clamped point to whole units can shift its distance by a fraction, hence the
    // half unit of slack.
    EXPECT_LE(dist, 100.5);
    EXPECT_EQ(s.b->endxx, std::round(s.b->endxx));  // a clamped point lands on whole units
    EXPECT_EQ(s.b->endyy, std::round(s.b->endyy));
    // The shown point needs many frames to arrive, so its own limit is checked after it has had
    // time to do so.
    s.d->frames(80);
    EXPECT_LE(std::hypot(s.b->endx - s.b->x, s.b->endy - s.b->y), 100.5);
}

TEST(Aim, the_shown_point_must_pass_3_units_for_a_putt) {
    struct Case {
        double drag;
        double speed;
    };
    // A drag of 12 shows 12 / 4 = 3, which does not pass the threshold. 12.4 shows 3.1 and putts
    // at 3.1 / 13, and 80 shows 20.
    const Case cases[] = {{12, 0}, {12.4, 3.1 / 13}, {80, 20.0 / 13}};  // a one-frame flick: a quarter
    for (const Case& k : cases) {
        SCOPED_TRACE(k.drag);
        Shot s;
        s.flick(100, 60, 0, k.drag);
        EXPECT_NEAR(s.puttSpeed(), k.speed, 1e-9);
        EXPECT_EQ(s.strokes(), k.speed > 0 ? 1 : 0);
    }
}

TEST(Aim, press_drag_and_release_between_two_drawing_passes_putt_nothing) {
    Shot s;
    // No frame runs between press and release, so the shown point has had no chance to leave the
    // ball and the putt has no length.
    s.d->press(100, 60).release(100, 160).frame();
    EXPECT_EQ(s.b->hspd, 0);
    EXPECT_EQ(s.strokes(), 0);
}

TEST(Aim, inverse_aiming_turns_the_putt_the_way_the_finger_moves) {
    // The same downward drag is used for both: ripple 0 sends the ball against the finger (90,
    // up), ripple 1 along with it (270, down).
    const std::pair<double, double> cases[] = {{0, 90}, {1, 270}};
    for (auto [ripple, dir] : cases) {
        Shot s;
        s.c->ripple = ripple;
        s.flick(100, 60, 0, 80, 30);
        EXPECT_DOUBLE_EQ(s.b->h_dir, dir) << "ripple " << ripple;
        EXPECT_DOUBLE_EQ(s.b->v_dir, dir);
    }
    Shot s;
    s.flick(100, 100, 40, 0, 30);  // drag right: the ball goes left
    EXPECT_DOUBLE_EQ(s.b->h_dir, 180);
}

TEST(Aim, a_press_while_rolling_only_aims_with_the_movement_after_the_ball_is_ready) {
    Shot s;
    s.b->hspd = 2;
    s.b->h_dir = 0;
    s.d->frame();
    ASSERT_EQ(s.b->go, 0);
    s.d->press(100, 60).frame();
    EXPECT_TRUE(test::cueStarted(*s.g, "Firsttouch"));
    EXPECT_EQ(s.b->endx, s.b->x);
    s.d->move(100, 120).frame();  // dragged while rolling: ignored
    EXPECT_EQ(s.b->endy, s.b->y);
    for (int f = 0; f < 300 && s.b->go == 0; ++f) s.d->frame();
    ASSERT_EQ(s.b->go, 1);
    double fromX = s.b->endxx, fromY = s.b->endyy;  // the ball's place when it became ready
    s.d->move(100, 160).frame();
    EXPECT_EQ(s.b->endxx, fromX);
    EXPECT_DOUBLE_EQ(s.b->endyy, fromY - 40);
    s.d->frames(60);
    s.d->release(100, 160).frame();
    EXPECT_NEAR(s.puttSpeed(), 40.0 / 13, 0.01);  // the ball crept on a little after it was ready
    EXPECT_EQ(s.strokes(), 1);
}

TEST(Aim, no_first_touch_once_the_ball_is_in_the_cup) {
    Shot s;
    s.b->in = 1;
    s.d->press(100, 60).frame();
    EXPECT_FALSE(test::cueStarted(*s.g, "Firsttouch"));
}

TEST(Putt, counts_a_stroke_saves_the_putt_total_and_starts_the_achievement_timers) {
    const KindInfo& ach = test::kindOrStandIn("achievements");
    Shot s;
    s.g->create(ach, 0, 0);
    globals(*s.g).stotal = 41;
    s.flick(100, 60, 0, 80);
    EXPECT_TRUE(test::cueStarted(*s.g, "putt"));
    EXPECT_EQ(s.strokes(), 1);
    EXPECT_EQ(globals(*s.g).stotal, 42);
    IniFile ini;
    ini.open(save::path(*s.g));
    EXPECT_EQ(ini.read("Stroketotal", "stroketotal", -1), 42);
    ini.close();
    ASSERT_FALSE(s.g->listOf(ach).empty());
    Instance* a = s.g->listOf(ach).front();
    EXPECT_EQ(a->timers[8], 1);
    EXPECT_EQ(a->timers[9], 2);
}

TEST(Putt, throws_four_dust_puffs_along_the_putt) {
    const KindInfo& dust = test::kindOrStandIn("dust", {{"size", 0}, {"spd", 0}, {"dir", 0}});
    Shot s;
    // Putt straight from the handler, so the puffs are seen as made, before their own first frame.
    s.b->endx = s.b->x - 30;
    s.b->endy = s.b->y - 40;
    s.b->pressedit = 1;
    s.b->putt();
    EXPECT_DOUBLE_EQ(s.b->hspd, 50.0 / 13);
    double dir = std::atan2(40, -30) * 180 / std::acos(-1.0);
    EXPECT_DOUBLE_EQ(s.b->dir, dir);
    ASSERT_EQ(s.g->listOf(dust).size(), 4u);
    // hspd and vspd are equal, so this is the square root of the combined speed, about 2.33 here.
    // A puff's speed shrinks as its size grows: size 3 gets 0.1 to 1 times the root, size 6 gets
    // 0.
    double root = std::pow(2 * s.b->hspd * s.b->hspd, 0.25);
    for (Instance* p : s.g->listOf(dust)) {
        double size = fieldOf(*p, "size");
        EXPECT_GE(size, 3);
        EXPECT_LE(size, 6);
        EXPECT_DOUBLE_EQ(fieldOf(*p, "dir"), dir);
        EXPECT_GE(fieldOf(*p, "spd"), root * 0.1 * (6 - size) / 3 - 1e-12);
        EXPECT_LE(fieldOf(*p, "spd"), root * (6 - size) / 3 + 1e-12);
    }
}

TEST(Putt, a_creeping_ball_can_be_putted_and_takes_the_new_speed) {
    Shot s;
    // 0.07 is slow enough that the ball still counts as ready. The putt replaces this speed and
    // direction instead of adding to them. The ball creeps sideways while aiming, so the angle may
    // be slightly off 90.
    s.b->hspd = s.b->vspd = 0.07;
    s.b->h_dir = s.b->v_dir = 0;
    s.flick(100, 60, 0, 80);
    EXPECT_EQ(s.strokes(), 1);
    EXPECT_GT(s.b->hspd, 1);
    EXPECT_EQ(s.b->vspd, s.b->hspd);
    EXPECT_NEAR(s.b->h_dir, 90, 1);
}

TEST(Putt, none_while_out_of_strokes_paused_or_restarting) {
    const KindInfo& pause = test::kindOrStandIn("pause", {{"paused", 0}, {"restart", 0}});
    {
        Shot s;
        s.c->r[0] = 9;
        // The controller needs a frame to notice the count and block the ball before the flick
        // begins.
        s.d->frame();
        s.flick(100, 60, 0, 80);
        EXPECT_EQ(s.b->hspd, 0);
        EXPECT_EQ(s.strokes(), 9);
    }
    {
        Shot s;
        Instance* p = s.g->create(pause, 0, 0);
        setField(*p, "paused", 1);
        s.d->press(100, 60).frame();
        s.d->move(100, 140).frame();
        EXPECT_EQ(s.b->endy, s.b->y);  // no aim shown
        s.d->release(100, 140).frame();
        EXPECT_EQ(s.strokes(), 0);
    }
    {
        Shot s;
        Instance* p = s.g->create(pause, 0, 0);
        setField(*p, "restart", 1);
        s.flick(100, 60, 0, 80);
        EXPECT_EQ(s.strokes(), 0);
    }
}

TEST(Roll, a_putted_ball_slows_by_3_percent_a_frame_and_comes_to_rest) {
    Shot s;
    s.flick(100, 60, 0, 80);
    double v = s.b->hspd;
    double y = s.b->y;
    s.d->frame();
    EXPECT_DOUBLE_EQ(s.b->hspd, v * 0.97);
    // The speed decays first and the ball then moves by the reduced value, so the step is v * 0.97
    // and not v.
    EXPECT_NEAR(s.b->y, y - v * 0.97, 1e-9);
    for (int f = 0; f < 400 && s.b->go == 0; ++f) s.d->frame();
    EXPECT_EQ(s.b->go, 1);
    EXPECT_LT(s.b->hspd, 0.08);
}

}  // namespace
}  // namespace wp
