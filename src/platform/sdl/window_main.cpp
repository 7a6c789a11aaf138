#include "platform/window_main.h"

#include <SDL.h>
#include <locale.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "platform/draw/window_host.h"
#include "platform/headless/runner.h"
#include "platform/net/http_platform.h"
#include "platform/sdl/window.h"

namespace wp {

namespace {

// Lets the window drive the game one frame at a time.
class GameHost : public WindowHost {
  public:
    GameHost(Game& g, InputRecorder* recorder) : g_(g), recorder_(recorder) { g_.wantAudio = true; }
    int requestedWidth() const override { return g_.requestedWindowWidth(); }
    int requestedHeight() const override { return g_.requestedWindowHeight(); }
    bool takeCenterRequest() override { return g_.takeCenterRequest(); }
    void setWindowSize(int w, int h) override { g_.setWindowSize(w, h); }
    void frame(const FrameInput& in) override {
        if (recorder_) recorder_->add(in);
        g_.runFrame(in);
    }
    void compose(WindowPicture& out, int winW, int winH) override {
        g_.setWindowSize(winW, winH);
        g_.updateWindow(out);
    }
    bool ended() const override { return g_.ended(); }
    bool drawsPointer() const override { return g_.pointerDrawn; }
    std::string windowSettingsPath() const override { return g_.dataPath("window.ini"); }
    Image icon() override { return g_.windowIcon ? g_.windowIcon(g_) : Image{}; }
    void soundHeard(bool heard) override { g_.wantAudio = heard; }
    void audio(const float*& stereo, int& samples) override {
        stereo = g_.audioFrame().data();
        samples = int(g_.audioFrame().size() / 2);
    }

  private:
    Game& g_;
    InputRecorder* recorder_;
};

// The game made on a thread of its own, reading numbers in the "C" locale whatever the process's
// locale is meanwhile (opening the display sets it for a moment).
std::unique_ptr<Game> startGameInCLocale(const Options& o, const GameBuilder& build) {
    locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (c) uselocale(c);
    struct Restore {
        locale_t c;
        ~Restore() {
            if (!c) return;
            uselocale(LC_GLOBAL_LOCALE);
            freelocale(c);
        }
    } restore{c};
    return startGame(o, build);
}

// The game reads no typed text, so the X input method's compose table (thousands of lines, read
// as the display opens) is left out; the setting comes back for whatever the game starts later
// (the browser). Made and undone while no other thread runs.
class NoComposeTable {
  public:
    NoComposeTable() {
        if (const char* v = std::getenv(kName)) before_ = v;
        setenv(kName, "/dev/null", 1);
    }
    ~NoComposeTable() {
        if (before_)
            setenv(kName, before_->c_str(), 1);
        else
            unsetenv(kName);
    }
    NoComposeTable(const NoComposeTable&) = delete;
    NoComposeTable& operator=(const NoComposeTable&) = delete;

  private:
    static constexpr const char* kName = "XCOMPOSEFILE";
    std::optional<std::string> before_;
};

}  // namespace

int runWindowed(const Options& o, const GameBuilder& build) {
    // Reading the assets and making the sounds take about as long as connecting to the display: the
    // game is made while the display opens, so that the window's first frame comes sooner. The
    // window then finds the display open (SDL counts its starts).
    std::unique_ptr<Game> game;
    {
        NoComposeTable noCompose;
        auto made = std::async(std::launch::async, startGameInCLocale, std::cref(o), std::cref(build));
        const bool displayOpen = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        try {
            game = made.get();
        } catch (...) {
            if (displayOpen) SDL_Quit();
            throw;
        }
    }
    // The real network, the system's browser and the date and time of day.
    game->setServices(nullptr,
                      makeNetPlatform(
                          *game, NetLimits{}, [](const std::string& url) { SDL_OpenURL(url.c_str()); },
                          [] { return std::int64_t(std::time(nullptr)); }));
    InputRecorder recorder;
    GameHost host(*game, o.recordFile.empty() ? nullptr : &recorder);
    int status = runWindow(host);
    int written = writeRecording(o, recorder);
    return status != 0 ? status : written;
}

}  // namespace wp
