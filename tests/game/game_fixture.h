#pragma once
#include "core/play_state.h"
#include "named_fields.h"
// Scenario tests of the game: a Game with the game installed (controller first), its save files
// in a fresh temporary folder, rooms built by a lambda instead of maps, and pointer and key input
// given in room units.
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "app/build_game.h"
#include "core/rooms.h"
#include "core/save_file.h"
#include "hole_rules_fixture.h"
#include "platform/draw/compose.h"
#include "platform/game.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "platform/kind.h"

namespace wp::test {

// A new empty folder under the system's temporary folder, named after `what` and unique in this run.
inline std::string freshDataDir(const std::string& what = "game") {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("wickputt-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

struct GameSetup {
    int room = kRoomFirstHole;
    std::uint64_t seed = 1;
    int windowW = 400, windowH = 756;
    std::string platform = "desktop";
    bool pixels = false;
    std::string dataDir;      // empty: a fresh temporary folder
    std::string promoServer;  // as --promo-server gives it
    // Builds each room's pieces. Unless `maps` is set, rooms without a builder are empty, and each
    // room has the rules of its hole of the course (hole_rules_fixture.h) when `build` runs.
    std::function<void(Game&, int room)> build;
    bool maps = false;      // keep the game's own room builder (the level maps)
    std::string levelsDir;  // maps here take precedence over the game's own
    // Runs once the data folder exists, before start-up (to place a save file, say).
    std::function<void(const std::string& dataDir)> beforeStart;
};

inline std::unique_ptr<Game> makeGame(GameSetup s = {}) {
    GameOptions o;
    o.dataDir = s.dataDir.empty() ? freshDataDir() : s.dataDir;
    o.seed = s.seed;
    o.windowW = s.windowW;
    o.windowH = s.windowH;
    o.platform = s.platform;
    o.pixels = s.pixels;
    o.promoServer = s.promoServer;
    o.levelsDir = s.levelsDir;
    if (s.beforeStart) s.beforeStart(o.dataDir);
    auto g = std::make_unique<Game>(o);
    buildGame(*g);
    if (!s.maps)
        g->buildRoom = [build = s.build](Game& game, int room) {
            setCourseRules(game);
            if (build) build(game, room);
        };
    g->start(s.room);
    return g;
}

// Whether the last frame started the cue, and how many times it did.
inline bool cueStarted(const Game& g, const std::string& cue) {
    const auto& s = g.soundsStarted();
    return std::find(s.begin(), s.end(), cue) != s.end();
}
inline int cueCount(const Game& g, const std::string& cue) {
    const auto& s = g.soundsStarted();
    return int(std::count(s.begin(), s.end(), cue));
}

// The game's save file as it stands on disk.
inline IniFile readSave(const Game& g) {
    IniFile ini;
    std::ifstream in(save::path(g));
    ini.parse(std::string(std::istreambuf_iterator<char>(in), {}));
    return ini;
}

// A hole from its shipped map, drawn with pixels (its pictures made).
inline std::unique_ptr<Game> holeWithPixels(int room) {
    GameSetup s;
    s.room = room;
    s.maps = true;
    s.pixels = true;
    return makeGame(s);
}

// Drives a game frame by frame with the pointer given in room units, converted to window pixels
// through the view the next frame will use.
class Driver {
  public:
    explicit Driver(Game& g) : g_(g) {}

    void frame() {
        in_.held = held_;
        g_.runFrame(in_);
        in_ = FrameInput{};
        in_.mx = mx_;
        in_.my = my_;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Each of these queues an event for the next frame; several may share a frame.
    Driver& press(double rx, double ry) {
        moveTo(rx, ry);
        in_.pressed = true;
        held_ = true;
        return *this;
    }
    Driver& move(double rx, double ry) {
        moveTo(rx, ry);
        return *this;
    }
    Driver& release(double rx, double ry) {
        moveTo(rx, ry);
        in_.released = true;
        held_ = false;
        return *this;
    }
    Driver& key(int k) {
        in_.keys.push_back(k);
        return *this;
    }

  private:
    void moveTo(double rx, double ry) {
        Rect box = g_.pictureRect();
        mx_ = box.x + (rx - g_.view.x) / g_.view.w * box.w;
        my_ = box.y + (ry - g_.view.y) / g_.view.h * box.h;
        in_.mx = mx_;
        in_.my = my_;
    }
    Game& g_;
    FrameInput in_;
    bool held_ = false;
    double mx_ = 0, my_ = 0;
};

// A stand-in for a kind another part of the game builds: an instance with named numeric fields
// and no behaviour. The game's own kind when it has one of that name; otherwise a kind made for
// this call alone and never registered, so tests stay apart in any order and in one process.
class StandIn : public Instance {
  public:
    const KindInfo* info = nullptr;
    std::map<std::string, double> vars;
    const KindInfo& kindInfo() const override { return *info; }
    void fields(FieldVisitor& v) override {
        Instance::fields(v);
        for (auto& [name, value] : vars) v.field(name.c_str(), value);
    }
};

// A pyramid, an achievements reporter and a pause menu as the game asks them, made only through
// kindOrStandIn with their fields set by the test.
struct TestPyramid : PyramidState {
    const KindInfo* info = nullptr;  // the stand-in kind it was made as
    const KindInfo& kindInfo() const override { return *info; }
    double grounded = 1, cleared = 0, earthquakes = 0;
    bool lifted() const override { return grounded == 0; }
    bool isCleared() const override { return cleared == 1; }
    void startEarthquake() override { earthquakes += 1; }
    void fields(FieldVisitor& v) override {
        Instance::fields(v);
        v.field("grounded", grounded);
        v.field("cleared", cleared);
        v.field("earthquake", earthquakes);
    }
};

struct TestAchievements : AchievementTimers {
    const KindInfo* info = nullptr;  // the stand-in kind it was made as
    const KindInfo& kindInfo() const override { return *info; }
};

struct TestPause : PauseState {
    const KindInfo* info = nullptr;  // the stand-in kind it was made as
    const KindInfo& kindInfo() const override { return *info; }
    double paused = 0, restart = 0, aa = 0;
    bool menuOpen() const override { return paused == 1; }
    double restartState() const override { return restart; }
    double holeLineOffset() const override { return aa; }
    void fields(FieldVisitor& v) override {
        Instance::fields(v);
        v.field("paused", paused);
        v.field("restart", restart);
        v.field("aa", aa);
    }
};

// The game's own kind of that name; else a stand-in with those fields made for this call alone (a
// pyramid or a pause menu is one the game can ask through its family).
inline const KindInfo& kindOrStandIn(const std::string& name, std::map<std::string, double> vars = {}) {
    if (const KindInfo* k = KindRegistry::get().find(name)) return *k;
    static std::deque<KindInfo> made;
    made.push_back(KindInfo{name, nullptr, {}});
    KindInfo* k = &made.back();
    // A test kind of the family the game asks, reporting the kind made here.
    auto build = [k, vars](auto inst) {
        inst->info = k;
        for (const auto& [f, v] : vars) setField(*inst, f.c_str(), v);
        return std::unique_ptr<Instance>(std::move(inst));
    };
    if (name == "pyramid") {
        k->parent = &PyramidState::kind();
        k->make = [build] { return build(std::make_unique<TestPyramid>()); };
    } else if (name == "achievements") {
        k->parent = &AchievementTimers::kind();
        k->make = [build] { return build(std::make_unique<TestAchievements>()); };
    } else if (name == "pause") {
        k->parent = &PauseState::kind();
        k->make = [build] { return build(std::make_unique<TestPause>()); };
    } else {
        k->parent = &Instance::kind();
        k->make = [k, vars] {
            auto s = std::make_unique<StandIn>();
            s->info = k;
            s->vars = vars;
            return std::unique_ptr<Instance>(std::move(s));
        };
    }
    assignKindId(*k);
    return *k;
}

}  // namespace wp::test
