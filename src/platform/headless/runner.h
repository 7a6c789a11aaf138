#pragma once
#include <memory>

#include "platform/game.h"
#include "platform/headless/input_script.h"
#include "platform/headless/options.h"

namespace wp {

// The game's options as the command line gives them: data folder (the user's when it names none),
// levels, platform, seed, window, promotion server.
GameOptions gameOptionsFor(const Options& o);

// Makes the game as the command line asks (data folder, levels, window, seed), has `build` make
// it the game, and starts it in the room asked for or the first of its sequence. Throws
// std::runtime_error with a one-line reason when it cannot start.
std::unique_ptr<Game> startGame(const Options& o, const GameBuilder& build);

// Writes what --record asks for; 0, or 1 after one line on stderr when the file cannot be written.
int writeRecording(const Options& o, const InputRecorder& recorder);

// Runs the game without a window: frames as fast as possible, dumps and screenshots on request.
// Returns the process exit status.
int runHeadless(const Options& o, const GameBuilder& build);

}  // namespace wp
