#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/options.h"

namespace wp {

// `wickputt --headless --solve ROOM [--max-strokes N] [--seed S]`: searches putts, made as real
// pointer input, with the game's own simulation until the ball drops, and prints one JSON line
// with the room, its par, the seed, the strokes and the input script that replays the finish.
// Exits non-zero when no finish within the limit (default par + 4) is found.
int solveRoom(const Options& o);

struct SolveRequest {
    Options setup;        // the room and the game it is played in
    int maxStrokes = -1;  // -1: the hole's par + 4
    int threads = 0;      // 0: one per core
};

struct SolveResult {
    bool found = false;
    int par = 0;
    int strokes = 0;                 // the hole's stroke count when the ball dropped
    std::vector<std::string> input;  // input script lines, frames counted from the room's start
    long frames = 0;                 // frames until the drop
    long evaluations = 0;            // putts tried
};

// The search itself. Every finish it returns has been replayed from a fresh start of the room.
SolveResult solve(const SolveRequest& req);

// Plays an input script from a fresh start of `room` until the ball drops (or `maxFrames` pass).
// Returns the stroke count at the drop, or -1 when it never drops.
int replayStrokes(const SolveRequest& req, const std::vector<std::string>& input, long maxFrames,
                  long* dropFrame = nullptr);

}  // namespace wp
