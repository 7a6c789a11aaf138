#include "platform/headless/input_script.h"

#include <gtest/gtest.h>

#include <vector>

namespace wp {
namespace {

FrameInput at(float x, float y, bool pressed, bool released, bool held, std::vector<int> keys = {}) {
    FrameInput f;
    f.mx = x;
    f.my = y;
    f.pressed = pressed;
    f.released = released;
    f.held = held;
    f.keys = std::move(keys);
    return f;
}

// Whatever a back end handed the game comes back frame for frame from the recorded script.
TEST(InputRecorder, its_script_replays_every_frame_exactly) {
    const std::vector<FrameInput> frames = {
        at(0, 0, false, false, false),
        at(7.83f, 298.4f, false, false, false),           // hover
        at(7.83f, 298.4f, true, false, true),             // press
        at(1e-7f, -12.5f, false, false, true),            // drag outside the window
        at(400.91f, 431.83f, false, true, false, {'R'}),  // release with a key
        at(400.91f, 431.83f, false, false, false, {key::Backspace, key::Left, 'Q'}),
        at(3, 4, true, true, false),  // a tap inside one frame
        at(5, 6, true, true, true),   // up and down again in one frame
        at(5, 6, false, false, true),
        at(16777217.0f, 0.1f, false, true, false),
    };
    InputRecorder rec;
    for (const FrameInput& f : frames) rec.add(f);
    EXPECT_EQ(rec.frames(), long(frames.size()));
    InputScript script;
    script.parse(rec.text(), "recorded");
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i + 1);
        FrameInput got = script.at(long(i) + 1);
        EXPECT_EQ(got.pressed, frames[i].pressed);
        EXPECT_EQ(got.released, frames[i].released);
        EXPECT_EQ(got.held, frames[i].held);
        EXPECT_EQ(got.mx, frames[i].mx);
        EXPECT_EQ(got.my, frames[i].my);
        EXPECT_EQ(got.keys, frames[i].keys);
    }
    EXPECT_EQ(script.lastFrame(), long(frames.size()));
}

// Script positions are 32-bit floats, as a browser's pointer positions are, so a script and the
// same events in a page give the game the same numbers.
TEST(InputScript, reads_positions_as_32_bit_floats) {
    InputScript script;
    script.parse("2 press 7.83 298.4\n");
    FrameInput f = script.at(2);
    EXPECT_EQ(f.mx, double(7.83f));
    EXPECT_EQ(f.my, double(298.4f));
    EXPECT_NE(f.mx, 7.83);
    EXPECT_EQ(formatCoordinate(double(7.83f)), "7.83");
    EXPECT_EQ(formatCoordinate(200), "200");
}

}  // namespace
}  // namespace wp
