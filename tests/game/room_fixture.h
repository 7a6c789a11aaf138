#pragma once
// One hole room in play for scenario tests: the game started in it as a GameSetup asks, the camera
// settled on it, the pointer driven in room units, and the putts a player makes.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/ball.h"
#include "core/controller.h"
#include "core/course.h"
#include "game_fixture.h"

namespace wp::test {

// `s` with `room` built by `build` alone; the other rooms stay empty.
inline GameSetup onlyRoom(GameSetup s, const char* room, std::function<void(Game&)> build) {
    s.room = roomByName(room);
    s.build = [build = std::move(build), r0 = s.room](Game& game, int r) {
        if (r == r0) build(game);
    };
    return s;
}

struct TestRoom {
    std::unique_ptr<Game> g;
    Controller* c = nullptr;
    std::unique_ptr<Driver> d;

    explicit TestRoom(GameSetup s) {
        g = makeGame(std::move(s));
        c = controllerOf(*g);
        c->vx = 1;
        d = std::make_unique<Driver>(*g);
    }

    Ball* ball() const { return g->first<Ball>(); }
    double& strokes() const { return c->r[std::size_t(holeIndex(g->room()))]; }
    void frame() { d->frame(); }
    void frames(int n) { d->frames(n); }
    // Runs frames until `done` holds (true) or `limit` frames have passed (false).
    bool until(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    // Sets the ball rolling at `spd` on both axes along `dir`, as a putt does.
    void roll(double spd, double dir) {
        Ball* b = ball();
        b->hspd = b->vspd = spd;
        b->h_dir = b->v_dir = dir;
    }
    // A putt with the pointer: press anywhere, drag against the shot until the aim has caught up,
    // release. (ax, ay) is where the aim point lies from the ball.
    void putt(double ax, double ay) {
        Ball* b = ball();
        double px = b->x, py = b->y + 20;
        d->press(px, py);
        frame();
        d->move(px - ax, py - ay);
        frames(40);
        d->release(px - ax, py - ay);
        frame();
    }
    // Waits for the ball to be ready for its next shot.
    bool settle(int limit = 900) {
        return until([&] { return ball() && ball()->go == 1; }, limit);
    }
};

}  // namespace wp::test
