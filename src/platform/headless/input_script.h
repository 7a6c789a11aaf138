#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/input.h"

namespace wp {

// An input script: one event a line, "FRAME press X Y", "FRAME move X Y", "FRAME release X Y" or
// "FRAME key NAME", in window pixels (read as 32-bit floats, like live input); "#" starts a
// comment. Returns each frame's input with the pointer's held state carried from frame to frame.
// Throws std::invalid_argument naming the line; load throws std::runtime_error for a file that
// cannot be read (see readRegularFile).
class InputScript {
  public:
    // A script is a regular file of at most this size (about a million events).
    static constexpr std::size_t kMaxFileBytes = 32 << 20;

    void parse(const std::string& text, const std::string& name = "input");
    void load(const std::string& path);
    // The input of frame f (frames count from 1). Frames without events keep the pointer's
    // last position and held state.
    FrameInput at(long frame);
    // The frame of the last event, 0 for an empty script.
    long lastFrame() const { return events_.empty() ? 0 : events_.rbegin()->first; }

  private:
    struct Event {
        enum Type { Press, Move, Release, Key } type;
        float x = 0, y = 0;
        int key = 0;
    };
    std::multimap<long, Event> events_;
    bool held_ = false;
    float mx_ = 0, my_ = 0;
    long last_ = 0;
};

// Writes what a back end handed the game, frame by frame, as an input script that replays it:
// the same FrameInput for every frame when read back by InputScript (pointer positions that are
// 32-bit floats, as every back end gives them, come back exactly).
class InputRecorder {
  public:
    // Adds the input of the next frame (the first call is frame 1).
    void add(const FrameInput& in);
    long frames() const { return frame_; }
    const std::string& text() const { return text_; }
    void clear() { *this = InputRecorder(); }
    // The script to share: a first line naming the start room (empty: the title screen) and the
    // seed, which the page's replays read, then the events.
    std::string replay(const std::string& room, std::uint64_t seed) const;

  private:
    std::string text_;
    long frame_ = 0;
    double mx_ = 0, my_ = 0;
};

int keyByName(const std::string& name);  // -1 when unknown
std::string keyName(int key);            // empty when the key has no name in scripts
// The shortest decimal text that reads back as the same 32-bit float as v.
std::string formatCoordinate(double v);

}  // namespace wp
