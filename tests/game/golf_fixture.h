#pragma once
// Scenario helpers for the golf: a hole room built by a lambda, a ball in it, floor and wall
// pieces of any size, and what the frame saved.
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/save_file.h"
#include "named_fields.h"
#include "platform/ini.h"
#include "platform/mask.h"
#include "room_fixture.h"

namespace wp::test {

// A piece with a rectangular area, turned by `angle` about its top-left corner as a map does.
template <class T>
T* area(Game& g, double x, double y, int w, int h, double angle = 0) {
    T* p = g.create<T>(x, y);
    p->shape = MaskBits::rect(w, h);
    p->rotation = angle;
    return p;
}
// A piece covering the whole 200-unit room, turned by a quarter turn `angle` about its corner.
template <class T>
T* roomArea(Game& g, double angle) {
    double x = angle == 180 || angle == 270 ? 200 : 0, y = angle == 90 || angle == 180 ? 200 : 0;
    return area<T>(g, x, y, 200, 200, angle);
}
inline Instance* area(Game& g, const KindInfo& kind, double x, double y, int w, int h) {
    Instance* p = g.create(kind, x, y);
    p->shape = MaskBits::rect(w, h);
    return p;
}

// A hole room holding what `extra` builds and a ball at (bx, by), the camera settled on it.
struct GolfRoom : TestRoom {
    explicit GolfRoom(const char* room = "Hole1", std::function<void(Game&)> extra = {}, double bx = 100,
                      double by = 100, GameSetup s = {})
        : TestRoom(onlyRoom(std::move(s), room, [extra = std::move(extra), bx, by](Game& game) {
              if (extra) extra(game);
              game.create<Ball>(bx, by);
          })) {}
};

}  // namespace wp::test
