#include "platform/sdl/window.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/draw/compose.h"
#include "platform/draw/image.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "platform/sdl/x11_screen.h"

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
        case SDLK_BACKSPACE:
            return key::Backspace;
        case SDLK_LEFT:
            return key::Left;
        case SDLK_UP:
            return key::Up;
        case SDLK_RIGHT:
            return key::Right;
        case SDLK_DOWN:
            return key::Down;
        case SDLK_KP_0:
            return key::Numpad0;
        case SDLK_KP_1:
            return key::Numpad1;
        default:
            break;
    }
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + int(k - SDLK_a);
    return 0;
}

// Owns what SDL hands out, so every exit path releases it.
struct SdlSession {
    SDL_Window* window = nullptr;
    ~SdlSession() {
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// Puts the window's picture on the screen, only the rows that changed since the last frame.
class Screen {
  public:
    virtual ~Screen() = default;
    // False when the picture could not be shown (the next one must then be whole).
    virtual bool show(const WindowPicture& pic) = 0;
    virtual void systemEvent(const SDL_SysWMmsg& /*msg*/) {}
};

// Straight to a local X display, through memory shared with it.
class SharedScreen : public Screen {
  public:
    explicit SharedScreen(std::unique_ptr<X11Screen> x) : x_(std::move(x)) {}
    bool show(const WindowPicture& pic) override { return x_->show(pic); }
    void systemEvent(const SDL_SysWMmsg& msg) override { x_->systemEvent(msg); }

  private:
    std::unique_ptr<X11Screen> x_;
};

// The window's own framebuffer, written by the processor: where drawing would be done in software
// anyway this costs least, with no graphics library loaded, and only the changed rows go to the
// display server.
class FramebufferScreen : public Screen {
  public:
    explicit FramebufferScreen(SDL_Window* w) : window_(w) {}
    bool show(const WindowPicture& pic) override {
        const std::vector<WindowPicture::Band>& bands = pic.changed();
        if (bands.empty()) return true;
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        const Image& img = pic.image();
        if (!s || s->w != img.w || s->h != img.h) return false;
        // Image pixels are 0xAARRGGBB words; a 32-bit surface without alpha takes them as they are.
        const bool same = s->format->BytesPerPixel == 4 && s->format->Rmask == 0x00FF0000u &&
                          s->format->Gmask == 0x0000FF00u && s->format->Bmask == 0x000000FFu;
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
        rects_.clear();
        for (const WindowPicture::Band& b : bands) {
            const Rgba* src = &img.px[std::size_t(b.y0) * img.w];
            auto* dst = static_cast<Uint8*>(s->pixels) + std::size_t(b.y0) * s->pitch;
            if (same && s->pitch == img.w * 4)
                std::memcpy(dst, src, std::size_t(b.y1 - b.y0) * img.w * 4);
            else if (same)
                for (int y = b.y0; y < b.y1; ++y, src += img.w, dst += s->pitch)
                    std::memcpy(dst, src, std::size_t(img.w) * 4);
            else
                SDL_ConvertPixels(img.w, b.y1 - b.y0, SDL_PIXELFORMAT_ARGB8888, src, img.w * 4,
                                  s->format->format, dst, s->pitch);
            rects_.push_back({0, b.y0, img.w, b.y1 - b.y0});
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        return SDL_UpdateWindowSurfaceRects(window_, rects_.data(), int(rects_.size())) == 0;
    }

  private:
    SDL_Window* window_;
    std::vector<SDL_Rect> rects_;
};

// A texture drawn by the graphics card, presented in step with the display; the changed rows are
// uploaded, and a frame the same as the last is not presented at all.
class RendererScreen : public Screen {
  public:
    explicit RendererScreen(SDL_Renderer* r) : renderer_(r) {}
    ~RendererScreen() override {
        if (texture_) SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }
    bool show(const WindowPicture& pic) override {
        const std::vector<WindowPicture::Band>& bands = pic.changed();
        if (bands.empty()) return true;
        const Image& img = pic.image();
        if (!texture_ || texW_ != img.w || texH_ != img.h) {
            if (texture_) SDL_DestroyTexture(texture_);
            // ARGB8888 is a packed 32-bit format: the same 0xAARRGGBB words as Image.
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         img.w, img.h);
            texW_ = img.w;
            texH_ = img.h;
            if (!texture_) return false;
            if (bands.size() != 1 || bands[0].y0 != 0 || bands[0].y1 != img.h)
                return false;  // needs a whole picture
        }
        for (const WindowPicture::Band& b : bands) {
            SDL_Rect r{0, b.y0, img.w, b.y1 - b.y0};
            SDL_UpdateTexture(texture_, &r, &img.px[std::size_t(b.y0) * img.w], img.w * 4);
        }
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        return true;
    }

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int texW_ = 0, texH_ = 0;
};

// Whether drawing on this machine would be done by the processor anyway: asked for (a software
// renderer or software GL), or no graphics device the display could use.
bool softwareOnly() {
    if (const char* d = SDL_GetHint(SDL_HINT_RENDER_DRIVER); d && *d) return std::strcmp(d, "software") == 0;
    if (const char* v = std::getenv("LIBGL_ALWAYS_SOFTWARE"); v && *v && std::strcmp(v, "0") != 0)
        return true;
    const char* video = SDL_GetCurrentVideoDriver();
    if (!video || (std::strcmp(video, "x11") != 0 && std::strcmp(video, "wayland") != 0 &&
                   std::strcmp(video, "kmsdrm") != 0))
        return false;  // other systems always have a drawing device
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return false;
    return true;
}

// Whether an accelerated renderer really draws on a graphics card, not on a software GL.
bool onGraphicsCard(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) return false;
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return true;
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(0x1F01) : nullptr;  // GL_RENDERER
    if (!name) return true;
    const char* n = reinterpret_cast<const char*>(name);
    return !std::strstr(n, "llvmpipe") && !std::strstr(n, "softpipe") && !std::strstr(n, "swrast") &&
           !std::strstr(n, "Software");
}

std::unique_ptr<Screen> openScreen(SDL_Window* window) {
    if (!softwareOnly()) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        if (SDL_Renderer* r =
                SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
            if (onGraphicsCard(r)) return std::make_unique<RendererScreen>(r);
            SDL_DestroyRenderer(r);
        }
    }
    if (std::unique_ptr<X11Screen> x = openX11Screen(window))
        return std::make_unique<SharedScreen>(std::move(x));
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window)) return std::make_unique<FramebufferScreen>(window);
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE))
        return std::make_unique<RendererScreen>(r);
    return nullptr;
}

int fail(const char* what) {
    std::fprintf(stderr, "wickputt: no window (%s: %s)\n", what, SDL_GetError());
    return 1;
}

// Sleeps until the next frame is due, in one sleep (no polling). Frames never come faster than 60
// a second; after a stall the schedule starts again from now instead of rushing to catch up.
class FrameClock {
  public:
    using Clock = std::chrono::steady_clock;
    FrameClock() : start_(Clock::now()) {}
    void wait() {
        ++n_;
        Clock::time_point due = start_ + std::chrono::nanoseconds(n_ * 1000000000LL / kFps);
        Clock::time_point now = Clock::now();
        if (now >= due) {
            start_ = now;
            n_ = 0;
            return;
        }
        std::this_thread::sleep_until(due);
    }

  private:
    Clock::time_point start_;
    long long n_ = 0;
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
    SDL_Surface* s = SDL_CreateRGBSurfaceFrom(const_cast<Rgba*>(icon.px.data()), icon.w, icon.h, 32,
                                              icon.w * 4, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u);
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
    std::unique_ptr<Screen> screen = openScreen(sdl.window);
    if (!screen) return fail("renderer");

#if WP_WINDOW_HAS_AUDIO
    // Opened once the first frame is on screen: looking for a sound device can take a while.
    AudioDevice audio;
    bool audioOpen = false, audioTried = false;
#endif

    int winW = 0, winH = 0;
    SDL_GetWindowSize(sdl.window, &winW, &winH);
    host.setWindowSize(winW, winH);

    FrameInput in;
    bool held = false;
    bool inside = (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_MOUSE_FOCUS) != 0;
    bool cursorShown = true;
    double mx = 0, my = 0;
    WindowPicture picture;
    FrameClock clock;
    bool open = true;
    while (open && !host.ended()) {
        in.pressed = in.released = false;
        in.keys.clear();
        SDL_Event e;
        // The system's events are fetched once a frame (polling for each would fetch them again).
        SDL_PumpEvents();
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            switch (e.type) {
                case SDL_QUIT:
                    open = false;
                    break;
                case SDL_SYSWMEVENT:
                    if (e.syswm.msg) screen->systemEvent(*e.syswm.msg);
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_ENTER) inside = true;
                    if (e.window.event == SDL_WINDOWEVENT_LEAVE) inside = false;
                    // What the screen showed may be gone: the next frame goes up whole.
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                        e.window.event == SDL_WINDOWEVENT_SHOWN ||
                        e.window.event == SDL_WINDOWEVENT_RESTORED ||
                        e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        picture.invalidate();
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
                default:
                    break;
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
            if (!screen->show(picture)) picture.invalidate();
        }
#if WP_WINDOW_HAS_AUDIO
        if (!audioTried) {
            audioTried = true;
            audioOpen = audio.open();
            host.soundHeard(audioOpen);
        }
#else
        host.soundHeard(false);
#endif
        clock.wait();
    }
#if WP_WINDOW_HAS_AUDIO
    if (audioOpen) audio.close();
#endif
    return 0;
}

}  // namespace wp
