#pragma once
#include <string>

#include "platform/draw/compose.h"

namespace wp {

struct FrameInput;

// What a desktop window runs: the game, seen through the few calls a window makes
// each frame. Implemented by the game, driven by runWindow (platform/sdl/window.h).
class WindowHost {
  public:
    virtual ~WindowHost() = default;

    // The window size the game wants, in pixels; the window follows when it changes.
    virtual int requestedWidth() const = 0;
    virtual int requestedHeight() const = 0;
    // True once for each request to centre the window on the screen.
    virtual bool takeCenterRequest() = 0;
    // The window's actual size in pixels: at start and after every change.
    virtual void setWindowSize(int w, int h) = 0;
    // One game frame: logic and drawing.
    virtual void frame(const FrameInput& in) = 0;
    // The picture of the window, winW × winH pixels, with the rows that changed since the last.
    virtual void compose(WindowPicture& out, int winW, int winH) = 0;
    virtual bool ended() const = 0;
    // Whether the last frame drew the game's own pointer (the system one is then hidden).
    virtual bool drawsPointer() const = 0;
    // The file that keeps the window's own settings (fullscreen) between runs.
    virtual std::string windowSettingsPath() const = 0;
    // The window's icon, drawn from the game's sprites; empty when there is none.
    virtual Image icon() = 0;
    // This frame's mixed sound, interleaved stereo; samples (frames of two) may be 0.
    virtual void audio(const float*& stereo, int& samples) = 0;
    // Whether a sound device takes that sound: where none does, the game need not mix it.
    virtual void soundHeard(bool heard) = 0;
};

}  // namespace wp
