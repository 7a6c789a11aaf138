#include "platform/window_main.h"

#include <SDL.h>

#include <ctime>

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

}  // namespace

int runWindowed(const Options& o, const GameBuilder& build) {
    auto game = startGame(o, build);
    // The real network, the system's browser and the date and time of day.
    game->setServices(nullptr, makeNetPlatform(
                                   *game, NetLimits{}, [](const std::string& url) { SDL_OpenURL(url.c_str()); },
                                   [] { return std::int64_t(std::time(nullptr)); }));
    InputRecorder recorder;
    GameHost host(*game, o.recordFile.empty() ? nullptr : &recorder);
    int status = runWindow(host);
    int written = writeRecording(o, recorder);
    return status != 0 ? status : written;
}

}  // namespace wp
