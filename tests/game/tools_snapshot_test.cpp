// Going back to a saved moment of a running game: the solver tries many putts from one resting
// place in one game, putting it back after each, so a putt played after going back must play
// exactly as it would in a game that never went back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ball.h"
#include "core/controller.h"
#include "core/rooms.h"
#include "game_fixture.h"
#include "platform/draw/compose.h"
#include "platform/game.h"
#include "platform/sound/mixer.h"
#include "platform/state_hash.h"
#include "tools/putts.h"

namespace wp {
namespace {

using putts::Session;
using putts::Shot;

struct Played {
    putts::Outcome out;
    std::uint64_t hash = 0;
    std::vector<std::string> sounds;  // cue, gain and loop of every voice playing
    std::vector<std::string> input;

    bool operator==(const Played& o) const {
        return out.end == o.out.end && out.x == o.out.x && out.y == o.out.y && out.strokes == o.out.strokes &&
               out.frames == o.out.frames && out.approach == o.out.approach && hash == o.hash &&
               sounds == o.sounds && input == o.input;
    }
};

Played play(Session& s, const Shot& shot) {
    Played p;
    p.out = s.shoot(shot);
    s.wait(30);  // the pieces and the sound go on after the ball rests
    p.hash = stateHash(s.game());
    for (const VoiceInfo& v : s.game().sound().playing())
        p.sounds.push_back(v.cue + " " + std::to_string(v.gain) + (v.looping ? " loop" : ""));
    p.input = s.input();
    return p;
}

TEST(Snapshot, a_putt_after_going_back_plays_as_in_a_game_that_never_went_back) {
    struct Case {
        const char* room;
        Shot first, tried, between;
    };
    const Case cases[] = {
        {"Hole1", {0, 90, 40}, {0, 60, 82}, {0, 270, 104}},
        {"Hole5", {0, 90, 30}, {10, 45, 64}, {40, 135, 104}},     // moles
        {"Hole6", {25, 90, 48}, {50, 80, 82}, {0, 100, 104}},     // carts
        {"Hole10", {0, 90, 64}, {25, 70, 48}, {100, 110, 104}},   // the big cart
        {"Hole13_1", {0, 90, 48}, {0, 30, 82}, {0, 150, 104}},    // a cloner and a key
        {"Hole14_1", {0, 90, 34}, {0, 120, 64}, {0, 60, 104}},    // a plate
        {"Hole18_1", {0, 90, 48}, {40, 75, 64}, {90, 105, 104}},  // lasers
        {"Hole19", {0, 90, 48}, {0, 45, 82}, {0, 135, 104}},      // portals and lasers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        Options setup;
        setup.room = c.room;
        Session straight(setup, test::freshDataDir("snapshot"));
        straight.shoot(c.first);
        Played want = play(straight, c.tried);

        Session s(setup, test::freshDataDir("snapshot"));
        s.shoot(c.first);
        std::unique_ptr<Session::Mark> mark = s.mark();
        ASSERT_TRUE(mark);
        play(s, c.between);
        s.restore(*mark);
        EXPECT_TRUE(play(s, c.tried) == want);
        s.restore(*mark);  // again, after the very putt it is compared with
        EXPECT_TRUE(play(s, c.tried) == want);
    }
}

// With pixels too: after going back, the next frames show what the game showed after the
// snapshot, though the pictures kept from frame to frame were drawn on meanwhile (a putt, the big
// cart going on round its island).
TEST(Snapshot, after_going_back_a_game_with_pixels_shows_what_it_showed) {
    auto g = test::holeWithPixels(roomByName("Hole10"));
    controllerOf(*g)->vx = 1;  // the camera at rest: the still picture is reused from frame to frame
    for (int f = 0; f < 40; ++f) g->runFrame({});
    std::shared_ptr<const Game::Snapshot> mark = g->snapshot();
    ASSERT_TRUE(mark);
    std::vector<std::vector<Rgba>> world, gui;
    for (int f = 0; f < 20; ++f) {
        g->runFrame({});
        world.push_back(g->worldImage().px);
        gui.push_back(g->guiImage().px);
    }
    g->restore(*mark);
    const Ball* b = g->first<Ball>();
    ASSERT_TRUE(b);
    test::Driver d(*g);
    d.press(b->x, b->y).move(b->x + 20, b->y + 35);
    for (int f = 0; f < 4; ++f) d.frame();
    d.release(b->x + 20, b->y + 35);
    // The window's picture, kept from frame to frame across going back, is the one composed whole.
    WindowPicture kept;
    Image whole;
    for (int f = 0; f < 40; ++f) {
        d.frame();
        g->updateWindow(kept);
    }
    g->restore(*mark);
    g->updateWindow(kept);
    g->composeWindow(whole);
    ASSERT_TRUE(kept.image().px == whole.px) << "just after going back";
    for (int f = 0; f < 20; ++f) {
        g->runFrame({});
        ASSERT_TRUE(g->worldImage().px == world[std::size_t(f)]) << "frame " << f;
        ASSERT_TRUE(g->guiImage().px == gui[std::size_t(f)]) << "frame " << f;
        g->updateWindow(kept);
        g->composeWindow(whole);
        ASSERT_TRUE(kept.image().px == whole.px) << "frame " << f;
    }
}

TEST(Snapshot, a_game_with_a_kind_that_cannot_be_copied_gives_none) {
    test::GameSetup setup;
    setup.build = [](Game& g, int) { g.create(test::kindOrStandIn("standin_without_copy"), 50, 50); };
    auto g = test::makeGame(setup);
    EXPECT_EQ(g->snapshot(), nullptr);
}

}  // namespace
}  // namespace wp
