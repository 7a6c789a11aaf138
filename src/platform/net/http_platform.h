#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/services.h"

namespace wp {

class Game;

// What a download may cost. Anything past a limit fails the request.
struct NetLimits {
    long connectSeconds = 5;         // to reach the server
    long totalSeconds = 15;          // for the whole transfer
    std::size_t maxBytes = 2 << 20;  // the body of any one answer
    int maxPictureSide = 2048;       // pixels, either way
};

// Platform services on the real network: downloads through libcurl on a worker thread of their
// own, so a slow server never holds up a frame; results reach the game as events of the frame
// loop. Only http and https addresses are fetched (redirects included) and opened. A list is
// written to its path (in the game's data folder, atomically) only once the whole answer has
// arrived within the limits; a picture is decoded on the worker and never written anywhere.
// Every call is also recorded in the game's serviceCalls, as by the recording backend.
//   openBrowser: shows a web address in the system's browser (null: record only)
//   clock: the date and time, seconds since 1970
std::unique_ptr<Platform> makeNetPlatform(Game& g, NetLimits limits,
                                          std::function<void(const std::string&)> openBrowser,
                                          std::function<std::int64_t()> clock);

}  // namespace wp
