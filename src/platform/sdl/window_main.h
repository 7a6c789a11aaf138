#pragma once

namespace wp {

struct Options;

// Plays the game in a desktop window until the player quits. Returns the exit status.
int runWindowed(const Options& o);

}  // namespace wp
