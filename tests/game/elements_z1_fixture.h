#pragma once
// Scenario helpers for the first zone's mechanisms: a room built from a small fixture map of
// tests/fixtures (walls, the piece, a ball), the camera settled on it, scripted putts, and what
// the frame started.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ball.h"
#include "core/controller.h"
#include "core/course.h"
#include "game_fixture.h"
#include "platform/levels/room_builder.h"

namespace wp::test {

inline std::string z1Map(const std::string& name) { return WP_TEST_DIR "/fixtures/" + name; }

inline bool cueStartedNow(const Game& g, const std::string& cue) {
    const auto& s = g.soundsStarted();
    return std::find(s.begin(), s.end(), cue) != s.end();
}
inline int cueCountNow(const Game& g, const std::string& cue) {
    const auto& s = g.soundsStarted();
    return int(std::count(s.begin(), s.end(), cue));
}

template <class T>
std::vector<T*> all(const Game& g) {
    std::vector<T*> v;
    g.each<T>([&](T* t) { v.push_back(t); });
    return v;
}

struct Z1Room {
    std::unique_ptr<Game> g;
    Controller* c = nullptr;
    std::unique_ptr<Driver> d;

    // The map (a file of tests/fixtures, or none) built into `room`; `extra` adds pieces after it.
    // With `asRoomMap` the map becomes the room's own, read from a levels folder as the game reads
    // its maps, so pieces that draw the hole from its map find it (no `extra` then).
    explicit Z1Room(const std::string& map, const char* room = "Hole1", std::function<void(Game&)> extra = {},
                    bool pixels = false, bool asRoomMap = false) {
        GameSetup s;
        s.room = roomByName(room);
        s.pixels = pixels;
        if (asRoomMap) {
            s.maps = true;
            s.levelsDir = freshDataDir("levels");
            std::filesystem::copy_file(z1Map(map), std::filesystem::path(s.levelsDir) / (std::string(room) + ".tmj"));
        }
        s.build = [map, extra, r0 = s.room](Game& game, int r) {
            if (r != r0) return;
            if (!map.empty())
                levels::buildLevel(game, levels::loadMap(z1Map(map), levels::checkContextFor(game)));
            if (extra) extra(game);
        };
        g = makeGame(s);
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
