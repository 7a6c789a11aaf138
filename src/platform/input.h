#pragma once
#include <vector>

namespace wp {

// Key codes: letters are their upper-case ASCII codes; the others as below.
namespace key {
constexpr int Backspace = 8;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Numpad0 = 96;  // the numeric keypad's 0 and 1
constexpr int Numpad1 = 97;
}  // namespace key

// What the player did in one frame, as the backend (window or input script) saw it.
struct FrameInput {
    bool pressed = false;   // the pointer went down this frame
    bool released = false;  // the pointer went up this frame
    bool held = false;      // the pointer is down at the end of this frame
    double mx = 0;          // pointer position in window pixels
    double my = 0;
    bool inside = true;     // the pointer is over the window (a drag may carry it beyond)
    std::vector<int> keys;  // keys pressed this frame
};

}  // namespace wp
