#pragma once
#include <string>
#include <vector>

#include "tools/putts.h"

namespace wp {

// `wickputt --headless --sweep ROOM|all [--seed S]`: fires fans of putts at a hole, from its tee
// and from resting places a search toward the cup meets, and lists every putt that has not ended
// (at rest, in the cup or lost) within a generous number of frames, with the input script that
// replays it. Prints the share of the tee putts that sink. `all` sweeps every hole that has a map.
// Exits non-zero when any putt has not ended.
int sweepRooms(const Options& o);

struct SweepRequest {
    Options setup;    // the room and the game it is played in
    int threads = 0;  // 0: one per core
    // Resting places fanned from: the first level from the tee fan's rests, the next from theirs.
    std::vector<int> placesPerLevel = {6, 4};
};

struct Unended {
    std::vector<std::string> input;           // from the room's start
    double x = 0, y = 0, hspd = 0, vspd = 0;  // the ball when it was given up
    long frame = 0;
};

struct SweepReport {
    int par = 0;
    int teePutts = 0, teeSunk = 0;
    int putts = 0;   // every putt fired
    int places = 0;  // resting places fanned from, besides the tee
    std::vector<Unended> unended;
};

SweepReport sweep(const SweepRequest& req);

}  // namespace wp
