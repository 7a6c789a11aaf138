#include <cstdio>
#include <exception>
#include <iostream>
#include <stdexcept>

#include "app/build_game.h"
#include "platform/game_data.h"
#include "platform/headless/options.h"
#include "platform/headless/runner.h"
#include "platform/read_file.h"
#include "platform/sound/export.h"
#include "platform/sound/mixer.h"
#include "platform/window_main.h"
#include "tools/check_levels.h"
#include "tools/icon.h"
#include "tools/solver.h"
#include "tools/sweep.h"
#ifndef __EMSCRIPTEN__
#include "platform/net/http_platform.h"
#endif

int main(int argc, char** argv) {
    try {
        wp::Options o = wp::parseOptions(argc, argv);
        if (o.checkLevels) return wp::checkLevels(o);
        if (o.help) {
            std::cout << wp::kUsage;
            return 0;
        }
        if (!o.exportSoundsDir.empty()) {
            wp::Mixer mixer(wp::gameDataDir() + "/assets");
            wp::exportSounds(mixer, o.exportSoundsDir);
            return 0;
        }
        if (!o.solveRoom.empty()) return wp::solveRoom(o);
        if (!o.sweepRoom.empty()) return wp::sweepRooms(o);
        if (!o.icons.empty()) return wp::writeIcons(o);
        if (o.headless) {
            wp::GameBuilder build = wp::buildGame;
#ifndef __EMSCRIPTEN__
            // Headless runs download for real when something asks (a promotion server is set), but
            // only record browser requests, and keep the fixed date and time.
            build = [](wp::Game& g) {
                wp::buildGame(g);
                // Copied into a local so that the clock lambda holds the value itself and needs no
                // access to the game.
                std::int64_t t = g.options().clock;
                g.setServices(nullptr, wp::makeNetPlatform(g, wp::NetLimits{}, nullptr, [t] { return t; }));
            };
#endif
            return wp::runHeadless(o, build);
        }
        return wp::runWindowed(o, wp::buildGame);
    } catch (const std::invalid_argument& e) {
        std::cerr << "wickputt: " << wp::printable(e.what()) << "\n" << wp::kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "wickputt: " << wp::printable(e.what()) << "\n";
        return 1;
    }
}
