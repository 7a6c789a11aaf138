#pragma once
// Front-end scenarios: games in the front-end rooms with a chosen save, and pointer taps.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace wp::test {

struct Save {
    double locked = 2;
    double stotal = 0;
    double sound = 1, music = 1;
    std::vector<std::pair<int, double>> strokes;  // hole index, strokes
};

inline GameSetup frontEnd(int room, Save save = {}, std::string platform = "desktop") {
    GameSetup s;
    s.room = room;
    s.maps = true;
    s.platform = platform;
    s.beforeStart = [save](const std::string& dir) {
        std::ofstream f(dir + "/wpsave.ini");
        f << "[Strokes]\n";
        for (auto [i, v] : save.strokes) f << "stroke" << i << "=" << v << "\n";
        f << "[Locked]\nlocked=" << save.locked << "\n[Stroketotal]\nstroketotal=" << save.stotal
          << "\n[Settings]\nsound=" << save.sound << "\nmusic=" << save.music << "\n";
    };
    return s;
}

// A press and, in the following frame, a release at the same point.
inline void tap(Driver& d, double x, double y) {
    d.press(x, y).frame();
    d.release(x, y).frame();
}

inline bool called(const Game& g, const std::string& prefix) {
    for (const std::string& c : g.serviceCalls)
        if (c.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace wp::test
