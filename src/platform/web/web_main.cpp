// The browser back end: the game on the page's canvas, driven by the page's animation frames at a
// fixed 60 game frames a second, with pointer and key events from the page, sound through
// WebAudio and the save files kept in the browser's storage. The page's side of each call is in
// wickputt_lib.js; index.html holds the canvas.
#include <dirent.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/draw/image.h"
#include "platform/game.h"
#include "platform/headless/dump.h"
#include "platform/headless/input_script.h"
#include "platform/headless/options.h"
#include "platform/headless/runner.h"
#include "platform/services.h"
#include "platform/web/frame_pacer.h"
#include "platform/window_main.h"

extern "C" {
// wickputt_lib.js
int wp_page_init(int width, int height);  // 1 when the page steps the frames itself (tests)
void wp_page_size(int width, int height);
void wp_page_present(const std::uint32_t* rgba, int width, int height);
void wp_page_audio(const float* stereo, int samples);
void wp_page_open_url(const char* url);
void wp_page_restore_saves(const char* dir);
void wp_page_store_save(const char* name, const char* text);
void wp_page_ended(void);
void wp_page_failed(const char* what);
}

namespace wp {

namespace {

constexpr const char* kDataDir = "/save";
constexpr const char* kReplayDir = "/replay";

// The platform services as on the desktop (every call recorded for the state dump), and the
// browser's address opening for web addresses only.
class WebPlatform : public Platform {
  public:
    explicit WebPlatform(Game& g) : inner_(makeRecordingPlatform(g)) {}
    int askQuestion(const std::string& text) override { return inner_->askQuestion(text); }
    void openUrl(const std::string& url) override {
        inner_->openUrl(url);
        if (isWebAddress(url)) wp_page_open_url(url.c_str());
    }
    int download(const std::string& url, const std::string& path) override {
        return inner_->download(url, path);
    }
    int downloadImage(const std::string& url) override { return inner_->downloadImage(url); }
    std::int64_t now() const override { return inner_->now(); }

  private:
    std::unique_ptr<Platform> inner_;
};

bool storableName(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.size() > 64) return false;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-'))
            return false;
    return true;
}

bool readWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

struct WebRun {
    Options opts;       // the page's
    GameBuilder build;  // makes each new game the game
    Options current;    // the running game's: the page's, or a replay's
    std::unique_ptr<Game> game;
    bool manual = false;
    bool stopped = false;
    int width = 0, height = 0;
    // The page's pointer and keys since the last frame.
    FrameInput pending;
    bool held = false;
    double mx = 0, my = 0;
    // What the game was handed, frame by frame, since it started; a replay takes over the input.
    InputRecorder recorder;
    std::unique_ptr<InputScript> replay;
    long replayEnd = 0;
    FramePacer pacer;
    Image picture;
    std::vector<std::uint32_t> rgba;
    // The data folder's files as last put into the browser's storage.
    std::map<std::string, std::string> stored;
    std::string text;  // the last string handed to the page
};

WebRun* run = nullptr;

void startNewGame(const Options& o) {
    run->game.reset();
    run->current = o;
    run->game = startGame(o, run->build);
    Game& g = *run->game;
    g.wantAudio = true;
    g.setServices(nullptr, std::make_unique<WebPlatform>(g));
    g.setWindowSize(run->width, run->height);
    run->recorder.clear();
    run->pending = FrameInput{};
    run->held = false;
}

// Empties a scratch data folder (a replay starts as a new player and leaves the player's own
// progress alone).
void clearFolder(const char* dir) {
    makeDirs(dir);
    DIR* d = opendir(dir);
    if (!d) return;
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
    for (const std::string& n : names) std::remove((std::string(dir) + "/" + n).c_str());
}

// The options a replay asks for in its first line ("# wickputt replay --room NAME --seed N"),
// on top of the page's own.
Options replayOptions(const std::string& script) {
    Options o = run->opts;
    o.room.clear();
    o.seed = 1;
    o.dataDir = kReplayDir;
    std::istringstream lines(script);
    std::string first;
    std::getline(lines, first);
    std::istringstream words(first);
    std::string w, hash, name;
    if (!(words >> hash >> name) || hash != "#" || name != "wickputt") return o;
    words >> w;  // "replay"
    while (words >> w) {
        std::string v;
        if (w == "--room" && words >> v)
            o.room = v;
        else if (w == "--seed" && words >> v) {
            char* end = nullptr;
            unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
            if (!v.empty() && v[0] != '-' && *end == '\0') o.seed = seed;
        }
    }
    return o;
}

// Puts every data file the game has written since the last frame into the browser's storage.
// The game replaces a file by renaming a finished copy over it, and frames do not interleave with
// this, so only whole files are ever stored.
void storeSaves() {
    if (run->current.dataDir != kDataDir) return;
    DIR* d = opendir(kDataDir);
    if (!d) return;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (!storableName(name)) continue;
        std::string path = std::string(kDataDir) + "/" + name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        std::string text;
        if (!readWhole(path, text)) continue;
        auto it = run->stored.find(name);
        if (it != run->stored.end() && it->second == text) continue;
        wp_page_store_save(name.c_str(), text.c_str());
        run->stored[name] = text;
    }
    closedir(d);
}

void noteStoredSaves() {
    DIR* d = opendir(kDataDir);
    if (!d) return;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name, text;
        if (storableName(name) && readWhole(std::string(kDataDir) + "/" + name, text))
            run->stored[name] = text;
    }
    closedir(d);
}

FrameInput nextInput() {
    if (run->replay) {
        run->pending = FrameInput{};  // the player watches
        FrameInput in = run->replay->at(run->recorder.frames() + 1);
        if (run->recorder.frames() + 1 >= run->replayEnd) {
            // The replay is over: the pointer stays where it left it until the player moves it.
            run->replay.reset();
            run->held = in.held;
            run->mx = in.mx;
            run->my = in.my;
            run->pending = FrameInput{};
        }
        return in;
    }
    FrameInput in = run->pending;
    in.held = run->held;
    in.mx = run->mx;
    in.my = run->my;
    run->pending = FrameInput{};
    return in;
}

void stepFrame() {
    Game& g = *run->game;
    FrameInput in = nextInput();
    run->recorder.add(in);
    g.runFrame(in);
    const std::vector<float>& audio = g.audioFrame();
    if (!audio.empty()) wp_page_audio(audio.data(), int(audio.size() / 2));
    storeSaves();
    // The canvas follows the size the game asks for, as a desktop window does.
    int w = g.requestedWindowWidth(), h = g.requestedWindowHeight();
    if (w > 0 && h > 0 && (w != run->width || h != run->height)) {
        run->width = w;
        run->height = h;
        wp_page_size(w, h);
        g.setWindowSize(w, h);
    }
    g.takeCenterRequest();
    if (g.ended()) {
        run->stopped = true;
        wp_page_ended();
    }
}

void present() {
    Game& g = *run->game;
    g.composeWindow(run->picture);
    const Image& p = run->picture;
    if (p.w != run->width || p.h != run->height) return;
    // 0xAARRGGBB words to the canvas's R, G, B, A bytes.
    run->rgba.resize(p.px.size());
    for (std::size_t i = 0; i < p.px.size(); ++i) {
        std::uint32_t c = p.px[i];
        run->rgba[i] = (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
    }
    wp_page_present(run->rgba.data(), p.w, p.h);
}

void fail(const std::exception& e) {
    run->stopped = true;
    std::fprintf(stderr, "wickputt: %s\n", e.what());
    wp_page_failed(e.what());
}

// An animation frame runs the game frames that are due and shows the last.
EM_BOOL onAnimationFrame(double nowMs, void*) {
    if (run->stopped) return EM_FALSE;
    try {
        int due = run->pacer.framesDue(nowMs);
        for (int i = 0; i < due && !run->stopped; ++i) stepFrame();
        if (due > 0) present();
    } catch (const std::exception& e) {
        fail(e);
    }
    return run->stopped ? EM_FALSE : EM_TRUE;
}

}  // namespace

int runWindowed(const Options& o, const GameBuilder& build) {
    run = new WebRun();  // lives as long as the page
    run->build = build;
    run->opts = o;
    run->opts.headless = false;
    run->opts.dataDir = kDataDir;  // the page keeps it in the browser's storage
    run->width = o.windowW;
    run->height = o.windowH;
    makeDirs(kDataDir);
    wp_page_restore_saves(kDataDir);
    noteStoredSaves();
    run->manual = wp_page_init(run->width, run->height) != 0;
    startNewGame(run->opts);
    if (!run->manual) emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
    return 0;
}

}  // namespace wp

// ---------------------------------------------------------------- called by the page

extern "C" {

// The pointer, in canvas pixels: 0 moved, 1 went down, 2 went up.
EMSCRIPTEN_KEEPALIVE void wp_web_pointer(int what, float x, float y) {
    using wp::run;
    if (!run) return;
    run->mx = x;
    run->my = y;
    if (what == 1) {
        run->pending.pressed = true;
        run->held = true;
    } else if (what == 2) {
        run->pending.released = true;
        run->held = false;
    }
}

EMSCRIPTEN_KEEPALIVE void wp_web_key(int code) {
    if (wp::run) wp::run->pending.keys.push_back(code);
}

// Runs n frames at once and shows the last: how tests drive the page frame by frame.
EMSCRIPTEN_KEEPALIVE int wp_web_step(int n) {
    using wp::run;
    if (!run || !run->game) return 0;
    try {
        for (int i = 0; i < n && !run->stopped; ++i) wp::stepFrame();
        if (!run->stopped) wp::present();
    } catch (const std::exception& e) {
        wp::fail(e);
    }
    return int(run->game->frameNumber());
}

// Hands the page's animation-frame handler a time stamp of the caller's clock, on a page that
// steps its frames itself: how tests check the pacing without waiting on real time. Returns the
// game's frame number after it.
EMSCRIPTEN_KEEPALIVE int wp_web_animation_frame(double nowMs) {
    using wp::run;
    if (!run || !run->game || !run->manual) return 0;
    wp::onAnimationFrame(nowMs, nullptr);
    return int(run->game->frameNumber());
}

EMSCRIPTEN_KEEPALIVE int wp_web_frame(void) {
    return wp::run && wp::run->game ? int(wp::run->game->frameNumber()) : 0;
}

// The state after the last frame, as the command line's --dump prints it.
EMSCRIPTEN_KEEPALIVE const char* wp_web_dump(void) {
    using wp::run;
    if (!run || !run->game) return "";
    run->text = wp::dumpFrame(*run->game).dump();
    return run->text.c_str();
}

// The input of the game since it started, as an input script (a replay to share).
EMSCRIPTEN_KEEPALIVE const char* wp_web_recording(void) {
    using wp::run;
    if (!run) return "";
    run->text = run->recorder.replay(run->current.room, run->current.seed);
    return run->text.c_str();
}

// Starts the game again as a new player, in a scratch save that is never stored, and plays the
// replay; the player's input counts again after its last event. Returns 0, or -1 after one line
// on the console when the script cannot be read or names an unknown room.
EMSCRIPTEN_KEEPALIVE int wp_web_replay(const char* script) {
    using wp::run;
    if (!run || run->stopped) return -1;
    try {
        auto replay = std::make_unique<wp::InputScript>();
        replay->parse(script, "replay");
        wp::Options o = wp::replayOptions(script);
        wp::clearFolder(wp::kReplayDir);
        wp::startNewGame(o);
        run->replayEnd = replay->lastFrame();
        run->replay = std::move(replay);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wickputt: replay: %s\n", e.what());
        try {
            if (!run->game) wp::startNewGame(run->opts);
        } catch (const std::exception& again) {
            wp::fail(again);
        }
        return -1;
    }
}

}  // extern "C"
