// A hole left before its ball drops keeps its completed result, whichever way it is left: the
// next capture (anywhere) writes every stroke entry, and the abandoned attempt's running count
// must not be among them.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "core/ball.h"
#include "core/controller.h"
#include "core/rooms.h"
#include "core/save_file.h"
#include "game_fixture.h"
#include "pause/pause.h"
#include "platform/ini.h"

namespace wp {
namespace {

// Results of earlier rounds: Hole1 in 4, Hole1_0 (the hole left) in 3, Hole1_1 in 2.
constexpr const char* kSave = "[Strokes]\nstroke0=4\nstroke1=3\nstroke2=2\n[Locked]\nlocked=5\n";
const int kLeft = kRoomFirstHole + 1;  // Hole1_0

using test::readSave;

struct InHole {
    std::unique_ptr<Game> g;
    std::unique_ptr<test::Driver> d;
};

// Hole1_0 from its map, one putt made: the running count stands at 1.
InHole oneStrokeIn() {
    test::GameSetup s;
    s.room = kLeft;
    s.maps = true;
    s.beforeStart = [](const std::string& dir) { std::ofstream(dir + "/" + save::kFileName) << kSave; };
    InHole h{test::makeGame(s), nullptr};
    h.d = std::make_unique<test::Driver>(*h.g);
    h.d->frames(70);
    Ball* b = h.g->first<Ball>();
    EXPECT_TRUE(b && b->go == 1);
    h.d->press(100, 100).frame();
    h.d->move(100, 130).frames(12);
    h.d->release(100, 130).frame();
    EXPECT_EQ(controllerOf(*h.g)->r[1], 1);
    return h;
}

void tapRoom(test::Driver& d, double x, double y) {
    d.press(x, y).frame();
    d.release(x, y).frame();
}

TEST(LeaveHole, every_way_out_of_an_unfinished_hole_keeps_every_saved_result) {
    struct Way {
        const char* name;
        std::function<void(Game&, test::Driver&)> leave;
        int to;  // the room it leads to
    };
    const Way ways[] = {
        {"right arrow", [](Game&, test::Driver& d) { d.key(key::Right).frame(); }, kLeft + 1},
        {"left arrow", [](Game&, test::Driver& d) { d.key(key::Left).frame(); }, kLeft - 1},
        {"EXIT of the pause menu",
         [](Game& g, test::Driver& d) {
             d.key(key::Backspace).frames(60);
             tapRoom(d, 20, g.view.y + 40);
             d.frame();
         },
         kRoomTitlescreen},
        {"the restart icon, then the right arrow",
         [](Game& g, test::Driver& d) {
             tapRoom(d, 150, g.view.y + 20);
             InstanceId old = g.first<Pause>()->id;
             for (int f = 0; f < 90 && g.first<Pause>()->id == old; ++f) d.frame();
             // Playing it again: the new attempt's count, the old result still in the file.
             EXPECT_EQ(controllerOf(g)->r[1], 0);
             EXPECT_EQ(readSave(g).read("Strokes", save::strokeKey(1), -1), 3);
             d.key(key::Right).frame();
         },
         kLeft + 1},
        {"the restart key", [](Game&, test::Driver& d) { d.key('R').frame(); }, kLeft},
        {"a room change from outside the hole",
         [](Game& g, test::Driver& d) {
             g.gotoRoom(kRoomMenu);
             d.frame();
         },
         kRoomMenu},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        InHole h = oneStrokeIn();
        Game& g = *h.g;
        w.leave(g, *h.d);
        EXPECT_EQ(g.room(), w.to);
        Controller* c = controllerOf(g);
        // The next capture writes every entry; the hole it is made in writes its new result.
        save::writeFinish(g, c, false);
        IniFile ini = readSave(g);
        const double before[3] = {4, 3, 2};
        for (int i = 0; i < 3; ++i) {
            if (kRoomFirstHole + i == w.to) continue;
            EXPECT_EQ(c->r[std::size_t(i)], before[i]) << i;
            EXPECT_EQ(ini.read("Strokes", save::strokeKey(i), -1), before[i]) << i;
        }
    }
}

TEST(LeaveHole, a_finished_hole_leaves_with_its_new_result) {
    InHole h = oneStrokeIn();
    Game* g = h.g.get();
    Controller* c = controllerOf(*g);
    // The drop, as the cup makes it: the ball in, every entry written.
    Ball* b = g->first<Ball>();
    ASSERT_NE(b, nullptr);
    b->in = 1;
    c->r[1] = 2;
    save::writeFinish(*g, c, false);
    g->gotoRoom(kLeft + 1);
    h.d->frame();
    EXPECT_EQ(c->r[1], 2);
    EXPECT_EQ(readSave(*g).read("Strokes", save::strokeKey(1), -1), 2);
}

}  // namespace
}  // namespace wp
