#pragma once
#include "platform/game.h"

namespace wp {

struct Options;

// Plays the game `build` makes in the target's window (a desktop window, or the page's canvas in
// a browser) until the player quits. Returns the exit status. Each back end folder implements it.
int runWindowed(const Options& o, const GameBuilder& build);

}  // namespace wp
