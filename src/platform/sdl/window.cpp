#include "platform/sdl/window.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/draw/image.h"
#include "platform/ini.h"
#include "platform/input.h"

// The sound device lives beside this file; a tree without it builds a silent window.
#if __has_include("platform/sdl/audio_device.h")
#include "platform/sdl/audio_device.h"
#define WP_WINDOW_HAS_AUDIO 1
#else
#define WP_WINDOW_HAS_AUDIO 0
#endif

namespace wp {

namespace {

constexpr int kStartWidth = 400;
constexpr int kStartHeight = 756;
constexpr int kFps = 60;

int keyCode(SDL_Keycode k) {
    switch (k) {
        case SDLK_BACKSPACE: return key::Backspace;
        case SDLK_LEFT: return key::Left;
        case SDLK_UP: return key::Up;
        case SDLK_RIGHT: return key::Right;
        case SDLK_DOWN: return key::Down;
        case SDLK_KP_0: return key::Numpad0;
        case SDLK_KP_1: return key::Numpad1;
        default: break;
    }
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + int(k - SDLK_a);
    return 0;
}

// Owns what SDL hands out, so every exit path releases it.
struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texW = 0, texH = 0;
    ~SdlSession() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

int fail(const char* what) {
    std::fprintf(stderr, "wickputt: no window (%s: %s)\n", what, SDL_GetError());
    return 1;
}

// Sleeps until the next frame is due. Frames never come faster than 60 a second;
// after a stall the schedule starts again from now instead of rushing to catch up.
class FrameClock {
public:
    FrameClock() : freq_(SDL_GetPerformanceFrequency()), period_(freq_ / kFps), next_(SDL_GetPerformanceCounter()) {}
    void wait() {
        next_ += period_;
        Uint64 now = SDL_GetPerformanceCounter();
        if (now >= next_) {
            next_ = now;
            return;
        }
        while (now < next_) {
            Uint64 ms = (next_ - now) * 1000 / freq_;
            SDL_Delay(ms >= 2 ? Uint32(ms - 1) : 0);
            now = SDL_GetPerformanceCounter();
        }
    }

private:
    Uint64 freq_, period_, next_;
};

// F11 and Alt+Enter switch between the window and the whole screen; the choice is kept in the
// window's settings file and comes back at the next start.
bool isFullscreenKey(const SDL_KeyboardEvent& k) {
    if (k.repeat) return false;
    if (k.keysym.sym == SDLK_F11) return true;
    return (k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER) && (k.keysym.mod & KMOD_ALT);
}

bool readFullscreen(const std::string& path) {
    if (!IniFile::exists(path)) return false;
    IniFile f;
    f.open(path);
    return f.read("Window", "fullscreen", 0) == 1;
}

void writeFullscreen(const std::string& path, bool on) {
    IniFile f;
    f.open(path);
    f.write("Window", "fullscreen", on ? 1 : 0);
    if (!f.close()) std::fprintf(stderr, "wickputt: cannot write %s\n", path.c_str());
}

void setIcon(SDL_Window* window, const Image& icon) {
    if (icon.w <= 0 || icon.h <= 0) return;
    // Image pixels are 0xAARRGGBB words.
    SDL_Surface* s = SDL_CreateRGBSurfaceFrom(const_cast<Rgba*>(icon.px.data()), icon.w, icon.h, 32, icon.w * 4,
                                              0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u);
    if (!s) return;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
}

}  // namespace

int runWindow(WindowHost& host) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "wickputt: no window (SDL_Init: %s)\n", SDL_GetError());
        return 1;
    }
    SdlSession sdl;
    int reqW = host.requestedWidth() > 0 ? host.requestedWidth() : kStartWidth;
    int reqH = host.requestedHeight() > 0 ? host.requestedHeight() : kStartHeight;
    sdl.window = SDL_CreateWindow("Wickputt", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, reqW, reqH,
                                  SDL_WINDOW_RESIZABLE);
    if (!sdl.window) return fail("window");
    setIcon(sdl.window, host.icon());
    const std::string settingsPath = host.windowSettingsPath();
    bool fullscreen = readFullscreen(settingsPath);
    if (fullscreen) SDL_SetWindowFullscreen(sdl.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.renderer) return fail("renderer");

#if WP_WINDOW_HAS_AUDIO
    AudioDevice audio;
    bool audioOpen = audio.open();
#endif

    int winW = 0, winH = 0;
    SDL_GetWindowSize(sdl.window, &winW, &winH);
    host.setWindowSize(winW, winH);

    FrameInput in;
    bool held = false;
    bool inside = (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_MOUSE_FOCUS) != 0;
    bool cursorShown = true;
    double mx = 0, my = 0;
    Image picture;
    FrameClock clock;
    bool open = true;
    while (open && !host.ended()) {
        in.pressed = in.released = false;
        in.keys.clear();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: open = false; break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_ENTER) inside = true;
                    if (e.window.event == SDL_WINDOWEVENT_LEAVE) inside = false;
                    break;
                case SDL_MOUSEMOTION:
                    mx = e.motion.x;
                    my = e.motion.y;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button != SDL_BUTTON_LEFT) break;
                    in.pressed = true;
                    held = true;
                    mx = e.button.x;
                    my = e.button.y;
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button != SDL_BUTTON_LEFT) break;
                    in.released = true;
                    held = false;
                    mx = e.button.x;
                    my = e.button.y;
                    break;
                case SDL_KEYDOWN:
                    if (isFullscreenKey(e.key)) {
                        fullscreen = !fullscreen;
                        SDL_SetWindowFullscreen(sdl.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                        writeFullscreen(settingsPath, fullscreen);
                        break;
                    }
                    if (!e.key.repeat)
                        if (int k = keyCode(e.key.keysym.sym)) in.keys.push_back(k);
                    break;
                default: break;
            }
        }
        if (!open) break;
        int w = 0, h = 0;
        SDL_GetWindowSize(sdl.window, &w, &h);
        if (w != winW || h != winH) {
            winW = w;
            winH = h;
            host.setWindowSize(winW, winH);
        }
        in.held = held;
        in.mx = mx;
        in.my = my;
        in.inside = inside;
        host.frame(in);
        // One pointer on screen: the system's is hidden while the game draws its hand over the
        // window, and comes back where the game draws none and whenever the pointer is outside.
        bool showCursor = !(inside && host.drawsPointer());
        if (showCursor != cursorShown) {
            SDL_ShowCursor(showCursor ? SDL_ENABLE : SDL_DISABLE);
            cursorShown = showCursor;
        }

        const float* stereo = nullptr;
        int samples = 0;
        host.audio(stereo, samples);
#if WP_WINDOW_HAS_AUDIO
        if (audioOpen && stereo && samples > 0) audio.queue(stereo, samples);
#endif

        if (host.requestedWidth() != reqW || host.requestedHeight() != reqH) {
            reqW = host.requestedWidth();
            reqH = host.requestedHeight();
            if (reqW > 0 && reqH > 0 && !fullscreen) SDL_SetWindowSize(sdl.window, reqW, reqH);
        }
        if (host.takeCenterRequest() && !fullscreen)
            SDL_SetWindowPosition(sdl.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);

        if (winW > 0 && winH > 0) {
            host.compose(picture, winW, winH);
            if (picture.w == winW && picture.h == winH) {
                if (!sdl.texture || sdl.texW != winW || sdl.texH != winH) {
                    if (sdl.texture) SDL_DestroyTexture(sdl.texture);
                    // ARGB8888 is a packed 32-bit format: the same 0xAARRGGBB words as Image.
                    sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                                    SDL_TEXTUREACCESS_STREAMING, winW, winH);
                    sdl.texW = winW;
                    sdl.texH = winH;
                }
                if (sdl.texture) {
                    SDL_UpdateTexture(sdl.texture, nullptr, picture.px.data(), winW * 4);
                    SDL_RenderClear(sdl.renderer);
                    SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
                    SDL_RenderPresent(sdl.renderer);
                }
            }
        }
        clock.wait();
    }
#if WP_WINDOW_HAS_AUDIO
    if (audioOpen) audio.close();
#endif
    return 0;
}

}  // namespace wp
