// The putt sweep. A fan of putts from the tee, then fans from resting places those putts reach:
// first the places nearest the cup by the solver's measure (the places its search would go on
// from), then the ones farthest from every place already taken, so the whole green is covered.
// A putt that is still moving after the shared cap (putts::kShotFrames) has not ended: the ball is
// held against a wall or between two pushes, and the player could never putt again.
#include "tools/sweep.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "core/ball.h"
#include "core/course.h"
#include "core/rooms.h"
#include "elements/hole.h"
#include "platform/fmath.h"
#include "platform/game.h"
#include "platform/headless/options.h"
#include "platform/levels/room_builder.h"

namespace wp {

namespace {

using putts::End;
using putts::Outcome;
using putts::Shot;

constexpr double kLengths[] = {10, 22, 36, 52, 70, 100};
constexpr int kTrafficWait = 45;  // a second moment for holes whose pieces move on their own

// A step of 7.5 gives 48 angles times 6 lengths, 288 shots; a step of 15 gives 144. Traffic
// doubles either by repeating the fan after the second wait.
std::vector<Shot> fan(double angleStep, bool traffic) {
    std::vector<Shot> shots;
    for (int w : {0, kTrafficWait}) {
        if (w && !traffic) break;
        for (double a = 0; a < 360; a += angleStep)
            for (double l : kLengths) shots.push_back({w, a, l});
    }
    return shots;
}

// A resting place and the way to it: steps[i] is the outcome of plan[i]. The tee is the Place with
// both empty, so steps.back() is valid just for places built from an outcome.
struct Place {
    std::vector<Shot> plan;
    std::vector<Outcome> steps;
};

using PlaceKey = std::tuple<long, long, int, std::uint64_t>;
PlaceKey keyOf(const Outcome& o) {
    return {std::lround(o.x / 4), std::lround(o.y / 4), o.strokes, o.mechanisms};
}

}  // namespace

SweepReport sweep(const SweepRequest& req) {
    int room = roomByName(req.setup.room);
    if (room < 0 || !isHoleRoom(room))
        throw std::invalid_argument("--sweep needs a hole room, not " + req.setup.room);
    SweepReport rep;
    rep.par = authoredPars()[std::size_t(holeIndex(room))] - 1;
    const int limit = rep.par + 4;
    putts::Pool pool(req.setup, putts::workerCount(req.threads));
    bool traffic = false;
    std::unique_ptr<putts::DistanceField> field;
    double teeX = 0, teeY = 0;
    {
        putts::Session& s = pool.start();
        if (!s.ball() || !s.game().first<Hole>())
            throw std::runtime_error(req.setup.room + " has no ball or no cup");
        traffic = putts::hasTraffic(s.game());
        field = std::make_unique<putts::DistanceField>(s);
        teeX = s.ball()->x;
        teeY = s.ball()->y;
    }

    std::set<PlaceKey> seen;
    std::vector<std::pair<double, double>> taken = {{teeX, teeY}};
    std::vector<Place> level = {Place{}};
    for (std::size_t depth = 0; depth <= req.placesPerLevel.size() && !level.empty(); ++depth) {
        const std::vector<Shot> shots = fan(depth == 0 ? 7.5 : 15, traffic);
        std::vector<putts::Pool::Candidate> cands;
        for (const Place& p : level)
            for (const Shot& s : shots) cands.push_back({&p.plan, s});
        std::vector<Outcome> outs = pool.run(cands);
        rep.putts += int(outs.size());

        std::vector<Place> rests;
        for (std::size_t k = 0; k < outs.size(); ++k) {
            const Place& from = level[k / shots.size()];
            const Outcome& o = outs[k];
            if (depth == 0) {
                ++rep.teePutts;
                if (o.end == End::Sunk) ++rep.teeSunk;
            }
            if (o.end == End::Unended) {
                std::vector<Outcome> steps = from.steps;
                steps.push_back(o);
                rep.unended.push_back(
                    {putts::scriptOf(req.setup, steps), o.x, o.y, o.hspd, o.vspd, o.frames});
            }
            if (o.end != End::Rest || o.strokes >= limit || !seen.insert(keyOf(o)).second) continue;
            Place p = from;
            p.plan.push_back(cands[k].shot);
            p.steps.push_back(o);
            rests.push_back(std::move(p));
        }
        if (depth == req.placesPerLevel.size()) break;

        // The next level: half nearest the cup, the rest spread out.
        std::size_t want = std::size_t(req.placesPerLevel[depth]);
        auto score = [&](const Place& p) {
            return field->at(p.steps.back().x, p.steps.back().y) + 150.0 * p.steps.back().keysLeft;
        };
        std::sort(rests.begin(), rests.end(),
                  [&](const Place& a, const Place& b) { return score(a) < score(b); });
        std::vector<Place> next;
        std::vector<bool> used(rests.size(), false);
        for (std::size_t k = 0; k < rests.size() && next.size() < (want + 1) / 2; ++k) {
            used[k] = true;
            next.push_back(rests[k]);
            taken.push_back({rests[k].steps.back().x, rests[k].steps.back().y});
        }
        while (next.size() < want) {
            double best = -1;
            std::size_t pick = rests.size();
            for (std::size_t k = 0; k < rests.size(); ++k) {
                if (used[k]) continue;
                double d = 1e18;
                for (auto [x, y] : taken)
                    d = std::min(d, fm::hypot(rests[k].steps.back().x - x, rests[k].steps.back().y - y));
                if (d > best) {
                    best = d;
                    pick = k;
                }
            }
            if (pick == rests.size()) break;
            used[pick] = true;
            next.push_back(rests[pick]);
            taken.push_back({rests[pick].steps.back().x, rests[pick].steps.back().y});
        }
        rep.places += int(next.size());
        level = std::move(next);
    }
    return rep;
}

namespace {

// Every hole room with a map, in course order.
std::vector<std::string> holesWithMaps(const std::string& levelsDir) {
    std::vector<std::string> rooms;
    for (int r = 0; r < kRoomCount; ++r) {
        const std::string& name = roomName(r);
        if (isHoleRoom(r) && !levels::findMapFile(levelsDir, name).empty()) rooms.push_back(name);
    }
    return rooms;
}

}  // namespace

namespace {

// One hole's lines of the sweep's output.
std::string reportOf(const std::string& room, const SweepReport& r, double secs) {
    std::ostringstream out;
    char line[200];
    std::snprintf(line, sizeof line,
                  "%s: par %d, %d putts from the tee and %d resting places, tee sinks %d of %d (%.1f %%), "
                  "%zu unended, %.1f s\n",
                  room.c_str(), r.par, r.putts, r.places, r.teeSunk, r.teePutts,
                  r.teePutts ? 100.0 * r.teeSunk / r.teePutts : 0.0, r.unended.size(), secs);
    out << line;
    for (std::size_t k = 0; k < r.unended.size() && k < 3; ++k) {
        const Unended& u = r.unended[k];
        std::snprintf(line, sizeof line,
                      "  never ends: at frame %ld the ball is at (%.1f, %.1f), hspd %.3f, vspd %.3f; input:",
                      u.frame, u.x, u.y, u.hspd, u.vspd);
        out << line;
        for (const std::string& l : u.input) out << " " << l << ";";
        out << "\n";
    }
    if (r.unended.size() > 3) {
        // The rest by where the ball was held, to the nearest 10 units.
        std::map<std::pair<long, long>, int> spots;
        for (std::size_t k = 3; k < r.unended.size(); ++k)
            ++spots[{std::lround(r.unended[k].x / 10) * 10, std::lround(r.unended[k].y / 10) * 10}];
        out << "  ... and " << r.unended.size() - 3 << " more, held near";
        for (const auto& [at, n] : spots) out << " (" << at.first << ", " << at.second << ") ×" << n;
        out << "\n";
    }
    return out.str();
}

// What one hole hands back to sweepRooms: its text and its count toward the exit code.
struct HoleRun {
    std::string text;
    int unended = 0;
};

HoleRun sweepHole(const Options& o, const std::string& room, int threads) {
    SweepRequest req;
    req.setup = o;
    req.setup.room = room;
    req.threads = threads;
    auto t = std::chrono::steady_clock::now();
    SweepReport r = sweep(req);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    return {reportOf(room, r, secs), int(r.unended.size())};
}

// Several holes at once, each in a child process with its share of the workers: one hole's
// pool alone leaves cores idle between its fans. Reports come back through files and are
// printed in course order.
std::vector<HoleRun> sweepHoles(const Options& o, const std::vector<std::string>& rooms) {
    const int cores = putts::workerCount(0);
    const int atOnce = std::max(1, std::min<int>(int(rooms.size()), cores / 5));
    const int threads = std::max(1, cores / atOnce);
    const std::string base = putts::scratchRoot() + "/wickputt-sweep-" + std::to_string(::getpid()) + "-";
    std::vector<HoleRun> runs(rooms.size());
    std::map<pid_t, std::size_t> running;
    const pid_t self = ::getpid();
    std::size_t next = 0;
    std::cout.flush();
    std::cerr.flush();
    while (next < rooms.size() || !running.empty()) {
        if (next < rooms.size() && int(running.size()) < atOnce) {
            pid_t pid = ::fork();
            if (pid < 0) throw std::runtime_error("sweep: cannot fork");
            if (pid == 0) {
                putts::endWithParent(self);
                int code = 0;
                try {
                    HoleRun run = sweepHole(o, rooms[next], threads);
                    std::ofstream(base + std::to_string(next)) << run.unended << "\n" << run.text;
                } catch (const std::exception& e) {
                    std::ofstream(base + std::to_string(next)) << -1 << "\n"
                                                               << rooms[next] << ": " << e.what() << "\n";
                    code = 1;
                }
                ::_exit(code);
            }
            running[pid] = next++;
            continue;
        }
        int status = 0;
        pid_t done = ::wait(&status);
        if (done < 0) break;
        auto it = running.find(done);
        if (it == running.end()) continue;
        std::size_t k = it->second;
        running.erase(it);
        std::string path = base + std::to_string(k);
        std::ifstream in(path);
        int unended = -1;
        std::string rest((std::istreambuf_iterator<char>(in >> unended)), std::istreambuf_iterator<char>());
        if (!rest.empty() && rest[0] == '\n') rest.erase(0, 1);
        if (unended < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            runs[k] = {rest.empty() ? rooms[k] + ": the sweep failed\n" : rest, 1};
        else
            runs[k] = {rest, unended};
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    return runs;
}

}  // namespace

int sweepRooms(const Options& o) {
    std::vector<std::string> rooms;
    if (o.sweepRoom == "all")
        rooms = holesWithMaps(o.levelsDir);
    else
        rooms = {o.sweepRoom};
    auto t0 = std::chrono::steady_clock::now();
    std::vector<HoleRun> runs;
    if (rooms.size() == 1)
        runs = {sweepHole(o, rooms[0], 0)};
    else
        runs = sweepHoles(o, rooms);
    int unended = 0;
    for (const HoleRun& r : runs) {
        std::cout << r.text;
        unended += r.unended;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::cout << "sweep: " << rooms.size() << " holes, " << unended << " putts never end, "
              << int(std::lround(secs)) << " s\n";
    return unended ? 1 : 0;
}

}  // namespace wp
