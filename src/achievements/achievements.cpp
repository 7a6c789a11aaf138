#include "achievements/achievements.h"

#include <map>
#include <stdexcept>

#include "core/ball.h"
#include "core/controller.h"
#include "core/globals.h"
#include "platform/game.h"
#include "platform/game_data.h"
#include "platform/ini.h"
#include "platform/read_file.h"

namespace wp {

WP_REGISTER_KIND(Achievements);

namespace {

constexpr const char* kNames[kAchievementTimerCount] = {
    "silver",      "gold",       "sunnymeadow",   "twilightlabs",
    "pebblecove",  "dunerelics", "calculated",    "precisionputting",
    "walkspoiled", "veteran",    "completionist", "midastouch"};

std::string assetsDir(const Game& g) {
    const std::string& own = g.options().assetsDir;
    return own.empty() ? gameDataDir() + "/assets" : own;
}

// How the condition of one timer came out, and what to report when it held.
struct Report {
    bool held = false;
    double percent = 100;    // iOS, and Android's non-incremental ones
    bool increment = false;  // Android: advance by one step instead
};

}  // namespace

AchievementTable loadAchievementTable(const std::string& path) {
    FileText f = readRegularFile(path, 64 * 1024);
    if (f.status != ReadStatus::Read) throw std::runtime_error("cannot read " + path + ": " + f.why);
    IniFile ini;
    ini.parse(f.text);
    AchievementTable t;
    for (std::size_t n = 0; n < t.size(); ++n) {
        t[n].name = kNames[n];
        t[n].android = ini.readString(kNames[n], "android", "");
        t[n].steps = ini.read(kNames[n], "steps", 0);
        if (t[n].android.empty()) throw std::runtime_error(path + ": no android identifier for " + t[n].name);
    }
    return t;
}

const AchievementTable& achievementTable(const Game& g) {
    // Read once per assets folder: the reporter is made again in every room.
    static std::map<std::string, AchievementTable> read;
    std::string path = assetsDir(g) + "/achievements.ini";
    auto it = read.find(path);
    // If loading throws, nothing is inserted and the next call tries again. References handed out
    // stay valid as other folders are added, since a map's nodes do not move.
    if (it == read.end()) it = read.emplace(path, loadAchievementTable(path)).first;
    return it->second;
}

void Achievements::create() { table_ = achievementTable(*g); }

void Achievements::timer(int n) {
    if (n < 0 || n >= kAchievementTimerCount) return;
    Game& G = *g;
    const std::string& platform = G.options().platform;
    bool ios = platform == "ios", android = platform == "android";
    if (!ios && !android) return;
    const Globals& gl = globals(G);
    GamesService& gs = G.games();
    const Controller* c = controllerOf(G);
    double trophies[4] = {gl.trophy1, gl.trophy2, gl.trophy3, gl.trophy4};
    double best = 0, golds = 0;
    for (double t : trophies) {
        best = t > best ? t : best;
        golds += t == 3 ? 1 : 0;
    }
    double hoi = 0;
    if (c)
        for (double strokes : c->r) hoi += strokes == 1 ? 1 : 0;
    const Ball* ball = G.first<Ball>();
    bool settled = !ball || ball->inCup();
    double stotal = gl.stotal;

    using T = AchievementTimer;
    Report r;
    switch (T t = T(n)) {
        case T::Silver:
            r.held = best >= 2;
            break;
        case T::Gold:
            r.held = best >= 3;
            break;
        case T::SunnyMeadow:
        case T::TwilightLabs:
        case T::PebbleCove:
        case T::DuneRelics: {
            // The unlock pointer past the zone's sixteenth hole.
            const int zone = 1 + int(t) - int(T::SunnyMeadow);
            r.held = gl.lockedhole > lastRoomOfZone(zone) - 2 && gs.available();
            break;
        }
        case T::Calculated:
            r = {settled, hoi <= 10 ? hoi * 10 : 100, true};
            break;
        case T::PrecisionPutting:
            r = {settled, hoi <= 20 ? hoi * 5 : 100, true};
            break;
        case T::WalkSpoiled:
            r = {!ios || gs.available(), stotal <= 100 ? stotal : 100, true};
            break;
        case T::Veteran:
            r = {!ios || gs.available(), stotal <= 300 ? stotal / 3 : 100, true};
            break;
        case T::Completionist:
            r.held = gl.lockedhole > lastRoomOfZone(kZoneCount) - 1;  // the last hole unlocked
            break;
        case T::MidasTouch:
            r = {true, golds * 25, true};
            break;
    }
    if (!r.held) return;
    const AchievementInfo& a = table_[std::size_t(n)];
    if (ios)
        gs.reportAchievement(kIosPrefix + a.name, r.percent);
    else if (r.increment)
        gs.incrementAchievement(a.android, 1);
    else
        gs.reportAchievement(a.android, 100);
}

}  // namespace wp
