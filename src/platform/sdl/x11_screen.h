#pragma once
#include <memory>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace wp {

class WindowPicture;

// The window's picture put straight on a local X display from memory shared with the server:
// the changed rows are sent without waiting for the server to answer. The server's notice that
// it has read them (which comes with the window's events) frees the memory for the next frame;
// only when that has not come yet does the next frame wait for it.
class X11Screen {
  public:
    virtual ~X11Screen() = default;
    // False when the picture could not be shown (the next one must then be whole).
    virtual bool show(const WindowPicture& pic) = 0;
    // Every window system event SDL passes on while this screen is open.
    virtual void systemEvent(const SDL_SysWMmsg& msg) = 0;
};

// Null where the window is not on a local X display with shared memory, or its pixels are not
// 32-bit 0x..RRGGBB words.
std::unique_ptr<X11Screen> openX11Screen(SDL_Window* window);

}  // namespace wp
