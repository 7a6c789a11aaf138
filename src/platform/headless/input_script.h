#pragma once
#include <map>
#include <string>

#include "platform/input.h"

namespace wp {

// An input script: one event a line, "FRAME press X Y", "FRAME move X Y", "FRAME release X Y" or
// "FRAME key NAME", in window pixels; "#" starts a comment. Returns each frame's input with the
// pointer's held state carried from frame to frame. Throws std::invalid_argument naming the line;
// load throws std::runtime_error for a file that cannot be read (see readRegularFile).
class InputScript {
public:
    // A script is a regular file of at most this size (about a million events).
    static constexpr std::size_t kMaxFileBytes = 32 << 20;

    void parse(const std::string& text, const std::string& name = "input");
    void load(const std::string& path);
    // The input of frame f (frames count from 1). Frames without events keep the pointer's
    // last position and held state.
    FrameInput at(long frame);

private:
    struct Event {
        enum Type { Press, Move, Release, Key } type;
        double x = 0, y = 0;
        int key = 0;
    };
    std::multimap<long, Event> events_;
    bool held_ = false;
    double mx_ = 0, my_ = 0;
    long last_ = 0;
};

int keyByName(const std::string& name);  // -1 when unknown

}  // namespace wp
