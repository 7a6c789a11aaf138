#pragma once
#include "platform/draw/window_host.h"

namespace wp {

// Runs the game in a resizable desktop window at 60 frames per second until the
// game ends or the window is closed. Returns 0, or non-zero after one line on
// stderr when no window can be opened.
int runWindow(WindowHost& host);

}  // namespace wp
