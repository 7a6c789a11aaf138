#include "achievements/achievements.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/ball.h"
#include "core/controller.h"
#include "core/course.h"
#include "core/globals.h"
#include "elements/hole.h"
#include "golf_fixture.h"
#include "platform/game_data.h"

namespace wp {
namespace {

using test::GolfRoom;

// A games service that records like the headless one, with availability the test sets.
class SwitchableGames : public GamesService {
  public:
    explicit SwitchableGames(Game& g) : g_(g) {}
    // Drives both available() and signedIn(), so a test takes the whole service away with one
    // flag.
    bool up = true;
    bool available() const override { return up; }
    bool signedIn() const override { return up; }
    void signIn() override {}
    void signOut() override {}
    void reportAchievement(const std::string& id, double percent) override {
        // The recorded words are "report" and "increment", shorter than the "reportAchievement"
        // and "incrementAchievement" in the binary's dump, so the two kinds of expectation cannot
        // be exchanged.
        g_.serviceCalls.push_back("report " + id + " " + IniFile::formatNumber(percent));
    }
    void incrementAchievement(const std::string& id, double steps) override {
        g_.serviceCalls.push_back("increment " + id + " " + IniFile::formatNumber(steps));
    }
    void showAchievements() override {}

  private:
    Game& g_;
};

const AchievementTable& table() {
    // Loaded once, on first use, and shared by the tests of this process; the expected ids come
    // from the same data file as the game's data.
    static const AchievementTable t = loadAchievementTable(gameDataDir() + "/assets/achievements.ini");
    return t;
}
// Leaves the percentage to the caller, as in ios(7) + " 60". The two Android helpers below already
// end in their number.
std::string ios(int n) { return "report com.kelvaro.wickputt." + table()[std::size_t(n)].name; }
std::string androidReport(int n) { return "report " + table()[std::size_t(n)].android + " 100"; }
std::string androidStep(int n) { return "increment " + table()[std::size_t(n)].android + " 1"; }

// A hole room on a platform, with a ball at (100, 100) and the recording service the test can
// switch. The controller makes the reporter in its first step.
struct Reporting {
    GolfRoom h;
    SwitchableGames* games = nullptr;
    // `before` runs before the first frame, in which the controller makes the reporter.
    explicit Reporting(const std::string& platform, std::function<void(Game&)> extra = {},
                       std::function<void(Reporting&)> before = {})
        : h("Hole1_1", extra, 100, 100, setupFor(platform)) {
        // The game takes ownership of the service, so `games` is a plain pointer that is good as
        // long as the game keeps that service. It has to be installed before the first frame
        // below.
        auto gs = std::make_unique<SwitchableGames>(*h.g);
        games = gs.get();
        h.g->setServices(std::move(gs), nullptr);
        if (before) before(*this);
        h.frame();
    }
    static test::GameSetup setupFor(const std::string& platform) {
        test::GameSetup s;
        s.platform = platform;
        return s;
    }
    Game& g() { return *h.g; }
    // Every service call of the next `n` frames.
    std::vector<std::string> callsOver(int n) {
        std::vector<std::string> calls;
        for (int f = 0; f < n; ++f) {
            h.frame();
            // The calls are gathered after each frame because the list is per frame; reading it
            // once at the end would miss the earlier ones.
            calls.insert(calls.end(), h.g->serviceCalls.begin(), h.g->serviceCalls.end());
        }
        return calls;
    }
    // A soft putt, and the frames until the ball is at rest again.
    void putt() {
        // Presses, drags 20 units down and releases, one frame each. Calls made during these three
        // frames are not returned, so the tests follow with callsOver.
        h.d->press(100, 60).frame();
        h.d->move(100, 80).frame();
        h.d->release(100, 80).frame();
    }
    void untilAtRest() {
        // The cap of 300 frames keeps a ball that does not stop from hanging the test.
        for (int f = 0; f < 300 && (h.ball()->hspd > 0 || h.ball()->vspd > 0); ++f) h.frame();
        h.frames(2);
    }
};

// Counts the reporter again after a room change: none would mean it was lost with the room, two
// that the controller made another.
TEST(Achievements, the_controller_keeps_one_reporter_in_every_room) {
    Reporting r("ios");
    EXPECT_EQ(r.g().count<AchievementTimers>(), 1);
    r.g().gotoRoom(kRoomTitlescreen);
    r.h.frames(2);
    EXPECT_EQ(r.g().count<AchievementTimers>(), 1);
}

TEST(Achievements, the_data_file_names_every_android_achievement_and_the_steps_that_complete_it) {
    // The incremental ones complete where their iOS percentage reaches 100.
    const std::pair<int, double> steps[] = {{6, 10}, {7, 20}, {8, 100}, {9, 300}, {11, 4}};
    for (auto [n, total] : steps)
        EXPECT_EQ(table()[std::size_t(n)].steps, total) << table()[std::size_t(n)].name;
    for (std::size_t a = 0; a < table().size(); ++a)
        for (std::size_t b = a + 1; b < table().size(); ++b)
            EXPECT_NE(table()[a].android, table()[b].android);
}

TEST(Achievements, each_timer_reports_the_saved_progress_on_ios_and_android_and_nothing_on_a_desktop) {
    auto progress = [](Game& g) {
        Globals& gl = globals(g);
        gl.trophy1 = 3;
        gl.trophy2 = 2;
        gl.lockedhole = 74;
        gl.stotal = 150;
        for (int i = 0; i < 12; ++i) controllerOf(g)->r[std::size_t(i)] = 1;  // 12 holes in one
    };
    struct Case {
        const char* platform;
        std::vector<std::string> calls;  // timers 0 to 11 in turn
    };
    const Case cases[] = {
        {"ios",
         {ios(0) + " 100", ios(1) + " 100", ios(2) + " 100", ios(3) + " 100", ios(4) + " 100",
          ios(5) + " 100", ios(6) + " 100", ios(7) + " 60", ios(8) + " 100", ios(9) + " 50", ios(10) + " 100",
          ios(11) + " 25"}},
        {"android",
         {androidReport(0), androidReport(1), androidReport(2), androidReport(3), androidReport(4),
          androidReport(5), androidStep(6), androidStep(7), androidStep(8), androidStep(9), androidReport(10),
          androidStep(11)}},
        {"desktop", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.platform);
        Reporting r(k.platform);
        progress(r.g());
        r.g().first<Ball>()->in = 1;
        for (int n = 0; n < kAchievementTimerCount; ++n)
            startAchievementTimer(r.g(), AchievementTimer(n), n + 1);
        EXPECT_EQ(r.callsOver(13), k.calls);
    }
}

TEST(Achievements, a_condition_that_does_not_hold_reports_nothing) {
    struct Case {
        const char* what;
        AchievementTimer timer;
        std::function<void(Reporting&)> set;
    };
    const Case cases[] = {
        {"no silver yet", AchievementTimer::Silver, [](Reporting& r) { globals(r.g()).trophy1 = 1; }},
        {"silver is not gold", AchievementTimer::Gold, [](Reporting& r) { globals(r.g()).trophy1 = 2; }},
        {"the first zone's last hole not unlocked", AchievementTimer::SunnyMeadow,
         [](Reporting& r) { globals(r.g()).lockedhole = 17; }},
        {"unlocked with the service away", AchievementTimer::DuneRelics,
         [](Reporting& r) {
             globals(r.g()).lockedhole = 74;
             r.games->up = false;
         }},
        {"the ball still rolling", AchievementTimer::Calculated,
         [](Reporting& r) { r.g().first<Ball>()->in = 0; }},
        {"putts with the service away", AchievementTimer::Veteran, [](Reporting& r) { r.games->up = false; }},
        {"the course not finished", AchievementTimer::Completionist,
         [](Reporting& r) { globals(r.g()).lockedhole = 72; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Reporting r("ios");
        k.set(r);
        startAchievementTimer(r.g(), k.timer, 1);
        EXPECT_TRUE(r.callsOver(2).empty());
    }
}

TEST(Achievements, a_putt_with_the_service_away_reports_nothing_and_the_next_reports_the_whole_total) {
    Reporting r("ios");
    globals(r.g()).stotal = 29;
    r.games->up = false;
    r.putt();
    EXPECT_TRUE(r.callsOver(3).empty());
    EXPECT_EQ(globals(r.g()).stotal, 30);
    r.untilAtRest();
    r.games->up = true;
    r.putt();
    std::vector<std::string> calls = r.callsOver(3);
    EXPECT_EQ(calls,
              (std::vector<std::string>{ios(8) + " 31", ios(9) + " " + IniFile::formatNumber(31.0 / 3)}));
}

TEST(Achievements, a_hole_in_one_replayed_reports_the_same_count_on_ios_and_steps_again_on_android) {
    for (const char* platform : {"ios", "android"}) {
        SCOPED_TRACE(platform);
        // Two other holes in one; this one is aced, then played again and aced again.
        Reporting r(
            platform, [](Game& g) { g.create<Hole>(100, 100); },
            [](Reporting& r) {
                auto& table = controllerOf(r.g())->r;
                table[0] = table[1] = 1;
                r.h.strokes() = 1;
            });
        std::vector<std::string> first = r.callsOver(10);
        r.g().restartRoom();
        r.h.frame();
        r.h.strokes() = 1;
        std::vector<std::string> again = r.callsOver(10);
        std::vector<std::string> expected = std::string(platform) == "ios"
                                                ? std::vector<std::string>{ios(6) + " 30", ios(7) + " 15"}
                                                : std::vector<std::string>{androidStep(6), androidStep(7)};
        EXPECT_EQ(first, expected);
        EXPECT_EQ(again, expected);
    }
}

TEST(Achievements,
     a_zone_finished_with_gold_reports_silver_gold_and_the_gold_count_and_nothing_on_a_desktop) {
    for (const char* platform : {"ios", "desktop"}) {
        SCOPED_TRACE(platform);
        std::vector<std::string> calls;
        Reporting r(
            platform, [](Game& g) { g.create<Hole>(100, 100); },
            [](Reporting& r) {
                for (int i = 0; i < 18; ++i) controllerOf(r.g())->r[std::size_t(i)] = 1;
            });
        ASSERT_EQ(globals(r.g()).trophy1, 3);
        auto* a = r.g().first<AchievementTimers>();
        EXPECT_EQ(a->timers[0], 1);  // all started in the frame of the capture
        EXPECT_EQ(a->timers[1], 2);
        EXPECT_EQ(a->timers[11], 10);
        calls = r.callsOver(10);
        if (std::string(platform) == "desktop") {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        auto has = [&](const std::string& c) {
            return std::find(calls.begin(), calls.end(), c) != calls.end();
        };
        EXPECT_TRUE(has(ios(0) + " 100"));
        EXPECT_TRUE(has(ios(1) + " 100"));
        EXPECT_TRUE(has(ios(11) + " 25"));
    }
}

TEST(Achievements, a_headless_putt_shows_its_reports_in_the_dump_on_each_platform) {
    struct Case {
        const char* platform;
        std::vector<std::string> services;
    };
    const Case cases[] = {
        {"ios",
         {"reportAchievement com.kelvaro.wickputt.walkspoiled 1",
          "reportAchievement com.kelvaro.wickputt.veteran 0.333333"}},
        {"android",
         {"incrementAchievement " + table()[8].android + " 1",
          "incrementAchievement " + table()[9].android + " 1"}},
        {"desktop", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.platform);
        std::string dir = test::freshDataDir();
        std::ofstream(dir + "/putt.txt") << "100 press 200 300\n102 move 200 360\n104 release 200 360\n";
        std::string cmd = std::string(WP_BINARY) + " --headless --platform " + k.platform +
                          " --room Hole1 --frames 120" + " --data-dir " + dir + " --input " + dir +
                          "/putt.txt --dump all";
        FILE* p = ::popen(cmd.c_str(), "r");
        ASSERT_TRUE(p);
        std::string out;
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        ASSERT_EQ(::pclose(p), 0);
        std::vector<std::string> services;
        std::size_t pos = 0;
        for (std::size_t nl; (nl = out.find('\n', pos)) != std::string::npos; pos = nl + 1) {
            nlohmann::json j = nlohmann::json::parse(out.substr(pos, nl - pos));
            for (const auto& c : j["services"]) services.push_back(c.get<std::string>());
            if (j["frame"] == 110) {
                EXPECT_EQ(j["globals"]["stotal"], 1);  // the putt was made
            }
        }
        EXPECT_EQ(services, k.services);
    }
}

}  // namespace
}  // namespace wp
