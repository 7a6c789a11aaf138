#include "platform/headless/runner.h"

#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "platform/draw/png_io.h"
#include "platform/headless/dump.h"
#include "platform/headless/input_script.h"
#include "platform/ini.h"

namespace wp {

int writeRecording(const Options& o, const InputRecorder& recorder) {
    if (o.recordFile.empty()) return 0;
    if (writeFileAtomic(o.recordFile, recorder.replay(o.room, o.seed))) return 0;
    std::fprintf(stderr, "wickputt: cannot write %s\n", o.recordFile.c_str());
    return 1;
}

GameOptions gameOptionsFor(const Options& o) {
    GameOptions go;
    go.dataDir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
    go.levelsDir = o.levelsDir;
    go.platform = o.platform;
    go.seed = o.seed;
    go.windowW = o.windowW;
    go.windowH = o.windowH;
    go.promoServer = o.promoServer;
    return go;
}

std::unique_ptr<Game> startGame(const Options& o, const GameBuilder& build) {
    GameOptions go = gameOptionsFor(o);
    makeDirs(go.dataDir);
    auto game = std::make_unique<Game>(go);
    if (build) build(*game);
    int room = 0;  // the first room of the sequence
    if (!o.room.empty()) {
        room = game->roomByName(o.room);
        if (room < 0) throw std::runtime_error("unknown room: " + o.room);
    }
    game->start(room);
    return game;
}

int runHeadless(const Options& o, const GameBuilder& build) {
    InputScript script;
    if (!o.inputFile.empty()) script.load(o.inputFile);
    std::unique_ptr<Game> game = startGame(o, build);
    Image shot;
    InputRecorder recorder;
    for (long f = 1; (o.frames < 0 || f <= o.frames) && !game->ended(); ++f) {
        FrameInput in = script.at(f);
        if (!o.recordFile.empty()) recorder.add(in);
        game->runFrame(in);
        if (o.dumpAll || o.dumpFrames.contains(f)) std::cout << dumpFrame(*game).dump() << '\n';
        for (const auto& s : o.screenshots)
            if (s.first == f) {
                game->composeWindow(shot);
                if (!writePng(shot, s.second))
                    throw std::runtime_error("cannot write screenshot " + s.second);
            }
    }
    std::cout.flush();
    return writeRecording(o, recorder);
}

}  // namespace wp
