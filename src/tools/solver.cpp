// The hole solver. A putt is real pointer input (press, one move, a hold while the shown aim
// catches up, release) fed through the game's own frame loop, so a finish found here replays
// exactly from an input script. The search is a beam over the places the ball comes to rest.
// A game is brought to a resting place by replaying the putts that lead there from the room's
// start; each putt tried from it runs in a forked copy of that process, an exact snapshot of the
// whole game (its random stream and sound state included), and as many run at once as there are
// cores.
#include "tools/solver.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <numbers>
#include <queue>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "control/install.h"
#include "core/ball.h"
#include "core/controller.h"
#include "core/course.h"
#include "elements/hole.h"
#include "elements/walls.h"
#include "platform/draw/sprite_bank.h"
#include "platform/game.h"
#include "platform/headless/input_script.h"
#include "platform/headless/options.h"
#include "platform/headless/runner.h"
#include "platform/rooms.h"

namespace wp {

namespace {

constexpr double kDeg = std::numbers::pi / 180;
constexpr long kFirstPress = 60;     // the camera has slid in by then
constexpr int kHold = 10;            // frames the drag is held: the shown aim has come 96 % of the way
constexpr long kShotFrames = 2400;   // a putt that has not settled by then is given up
constexpr double kSlowEnough = 2.4;  // capture speed, with a little margin

// One putt: frames to wait once the ball is ready, then a drag that aims at `angle` (degrees,
// counter-clockwise, the way the ball goes) with an aim `length` units long.
struct Shot {
    int wait = 0;
    double angle = 0;
    double length = 0;
};

enum class End { Rest, Sunk, Lost };

// What one putt led to. Plain data: forked games write it into memory shared with the search.
struct Outcome {
    End end = End::Lost;
    double x = 0, y = 0;           // where the ball rests
    int strokes = 0;               // the hole's stroke count afterwards
    long frames = 0;               // frames from the room's start to the rest or the drop
    double approach = 1e9;         // how near the ball came to dropping
    std::uint64_t mechanisms = 0;  // the course's state: keys taken, gates, pins, moles
    int keysLeft = 0;
    long press = 0;         // the frame the putt's press came in
    double ex = 0, ey = 0;  // where the drag ended, in window pixels
};

std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

// The input lines of one putt: press, one move, the hold, release.
std::vector<std::string> shotLines(long press, double cx, double cy, double ex, double ey) {
    return {std::to_string(press) + " press " + fmt(cx) + " " + fmt(cy),
            std::to_string(press + 1) + " move " + fmt(ex) + " " + fmt(ey),
            std::to_string(press + 2 + kHold) + " release " + fmt(ex) + " " + fmt(ey)};
}

bool named(const Instance& i, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (i.kindInfo().name == n) return true;
    return false;
}

// A running game of one room, driven by the script it writes as it goes.
class Session {
  public:
    Session(const SolveRequest& req, const std::string& dataDir) : req_(req) {
        GameOptions go;
        go.dataDir = dataDir;
        go.levelsDir = req.levelsDir;
        go.seed = req.seed;
        go.windowW = req.windowW;
        go.windowH = req.windowH;
        go.pixels = false;
        game_ = std::make_unique<Game>(go);
        installGame(*game_);
        int room = roomByName(req.room);
        if (room < 0) throw std::runtime_error("unknown room: " + req.room);
        game_->start(room);
    }

    Game& game() { return *game_; }
    Ball* ball() const { return game_->first<Ball>(); }
    int strokes() const {
        Controller* c = controllerOf(*game_);
        return c ? int(c->strokes()) : 0;
    }
    long frame() const { return frame_; }

    // Runs until the ball may be putted. False when it never is (in the cup, out of strokes).
    bool untilReady(long cap) {
        for (long n = 0; n < cap; ++n) {
            Ball* b = ball();
            if (b && b->go == 1 && b->in == 0) return true;
            if (b && b->in == 1) return false;
            run();
        }
        return false;
    }

    // Makes one putt and runs until the ball rests again, drops, or is given up.
    Outcome shoot(const Shot& s) {
        Outcome out;
        out.end = End::Lost;
        if (!untilReady(kShotFrames)) return finish(out);
        long press = std::max(frame_ + 1, kFirstPress) + s.wait;
        int before = strokes();
        double k = pixelsPerUnit();
        double cx = req_.windowW / 2.0, cy = req_.windowH / 2.0;
        // The aim point moves against the drag.
        double ex = cx - k * s.length * std::cos(s.angle * kDeg);
        double ey = cy + k * s.length * std::sin(s.angle * kDeg);
        out.press = press;
        out.ex = ex;
        out.ey = ey;
        for (const std::string& l : shotLines(press, cx, cy, ex, ey)) add(l);
        while (frame_ < press + 2 + kHold) run();
        const Hole* cup = game_->first<Hole>();
        long still = 0;
        for (long n = 0; n < kShotFrames; ++n) {
            run();
            Ball* b = ball();
            if (!b) continue;
            if (cup && b->in == 0) {
                double d = std::hypot(b->x - cup->x, b->y - cup->y);
                double fast = std::max(0.0, std::max(b->hspd, b->vspd) - kSlowEnough);
                out.approach = std::min(out.approach, d + 12 * fast);
            }
            if (b->in == 1) {
                out.end = End::Sunk;
                out.approach = 0;
                return finish(out);
            }
            if (b->go == 1) {
                out.end = strokes() == before ? End::Lost : End::Rest;  // no putt: nothing learnt
                return finish(out);
            }
            // Resting but not ready: out of strokes.
            still = b->hspd < 0.08 && b->vspd < 0.08 ? still + 1 : 0;
            if (still > 10) return finish(out);
        }
        return finish(out);
    }

    const std::vector<std::string>& input() const { return lines_; }

  private:
    void add(const std::string& line) {
        lines_.push_back(line);
        std::string text;
        for (const std::string& l : lines_) text += l + "\n";
        script_ = InputScript();
        script_.parse(text, "solver");
        for (long f = 1; f <= frame_; ++f) script_.at(f);  // the script's pointer state up to now
    }

    void run() {
        ++frame_;
        game_->runFrame(script_.at(frame_));
    }

    double pixelsPerUnit() const {
        const View& v = game_->view;
        return std::min(double(req_.windowW) / v.w, double(req_.windowH) / v.h);
    }

    Outcome finish(Outcome& out) {
        out.strokes = strokes();
        out.frames = frame_;
        if (Ball* b = ball()) {
            out.x = b->x;
            out.y = b->y;
        }
        std::uint64_t h = 1469598103934665603ull;
        int keys = 0;
        for (Instance* i : game_->instancesInOrder()) {
            if (!named(*i, {"key", "gate1", "pin", "mole"})) continue;
            if (i->kindInfo().name == "key" && i->x >= 0) ++keys;
            for (long v : {long(std::lround(i->x)), long(std::lround(i->y))})
                h = (h ^ std::uint64_t(v + 1000)) * 1099511628211ull;
        }
        out.mechanisms = h;
        out.keysLeft = keys;
        return out;
    }

    const SolveRequest& req_;
    std::unique_ptr<Game> game_;
    InputScript script_;
    std::vector<std::string> lines_;
    long frame_ = 0;
};

// Path length to the cup around the walls (gates, switches and other pieces that move count as
// open), on a one-unit grid, for a ball of radius 3.
class DistanceField {
  public:
    explicit DistanceField(Session& s) : d_(kN * kN, kFar) {
        Game& g = s.game();
        const Hole* cup = g.first<Hole>();
        if (!cup) return;
        std::vector<char> wall(kN * kN, 0), blocked(kN * kN, 0);
        for (int j = 0; j < kN; ++j)
            for (int i = 0; i < kN; ++i) {
                Instance* w = g.atPoint(i + 0.5, j + 0.5, Walls::kind());
                wall[j * kN + i] = w && !static_cast<Walls*>(w)->opens();
            }
        for (int j = 0; j < kN; ++j)
            for (int i = 0; i < kN; ++i) {
                bool b = i < 1 || j < 1 || i >= kN - 1 || j >= kN - 1;
                for (int dj = -3; dj <= 3 && !b; ++dj)
                    for (int di = -3; di <= 3 && !b; ++di) {
                        int u = i + di, v = j + dj;
                        if (di * di + dj * dj > 9 || u < 0 || v < 0 || u >= kN || v >= kN) continue;
                        b = wall[v * kN + u];
                    }
                blocked[j * kN + i] = b;
            }
        using Item = std::pair<double, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        int ci = std::clamp(int(cup->x), 0, kN - 1), cj = std::clamp(int(cup->y), 0, kN - 1);
        d_[cj * kN + ci] = 0;
        open.push({0, cj * kN + ci});
        while (!open.empty()) {
            auto [dist, c] = open.top();
            open.pop();
            if (dist > d_[c]) continue;
            int i = c % kN, j = c / kN;
            for (int dj = -1; dj <= 1; ++dj)
                for (int di = -1; di <= 1; ++di) {
                    int u = i + di, v = j + dj;
                    if ((!di && !dj) || u < 0 || v < 0 || u >= kN || v >= kN || blocked[v * kN + u]) continue;
                    double nd = dist + (di && dj ? std::numbers::sqrt2 : 1.0);
                    if (nd < d_[v * kN + u]) {
                        d_[v * kN + u] = nd;
                        open.push({nd, v * kN + u});
                    }
                }
        }
    }
    double at(double x, double y) const {
        int i = int(std::floor(x)), j = int(std::floor(y));
        if (i < 0 || j < 0 || i >= kN || j >= kN) return kFar;
        return d_[j * kN + i];
    }

  private:
    static constexpr int kN = 200;
    static constexpr double kFar = 1e6;
    std::vector<double> d_;
};

// Where the games keep their save files: memory-backed when the machine has it, since every putt
// writes the putt total.
std::filesystem::path scratchRoot() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// Runs putts from resting places. Every job is a forked copy of a game made once at the room's
// start (its art already made); it replays the putts to one resting place, then tries its putts
// there one after another, each in a forked copy of itself. Up to `workers` jobs run at once.
class Pool {
  public:
    Pool(const SolveRequest& req, int workers)
        : workers_(workers),
          dir_((scratchRoot() / ("wickputt-solve-" + std::to_string(::getpid()))).string()) {
        std::filesystem::create_directories(dir_);
        start_ = std::make_unique<Session>(req, dir_);
        start_->game().sprites().generateAll();
    }
    ~Pool() {
        start_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // The game at the room's start, before its first frame: for looking, never for running.
    Session& start() { return *start_; }

    // Each candidate: the putts to its resting place, and the putt to try from there.
    struct Candidate {
        const std::vector<Shot>* plan;
        Shot shot;
    };
    std::vector<Outcome> run(const std::vector<Candidate>& cands) {
        std::vector<Outcome> out(cands.size());
        if (cands.empty()) return out;
        std::size_t bytes = cands.size() * sizeof(Outcome);
        void* mem = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (mem == MAP_FAILED) throw std::runtime_error("solver: cannot map shared memory");
        auto* shared = static_cast<Outcome*>(mem);
        for (std::size_t k = 0; k < cands.size(); ++k) new (&shared[k]) Outcome();
        // Jobs: runs of candidates with the same resting place, cut so every worker gets some.
        std::size_t slice = std::max<std::size_t>(4, cands.size() / std::size_t(workers_ * 3) + 1);
        std::vector<std::pair<std::size_t, std::size_t>> jobs;
        for (std::size_t b = 0; b < cands.size();) {
            std::size_t e = b + 1;
            while (e < cands.size() && e - b < slice && cands[e].plan == cands[b].plan) ++e;
            jobs.push_back({b, e});
            b = e;
        }
        std::cout.flush();
        std::cerr.flush();
        std::set<pid_t> running;
        std::size_t nextJob = 0;
        while (nextJob < jobs.size() || !running.empty()) {
            if (nextJob < jobs.size() && int(running.size()) < workers_) {
                auto [b, e] = jobs[nextJob++];
                pid_t pid = ::fork();
                if (pid < 0) throw std::runtime_error("solver: cannot fork");
                if (pid == 0) runJob(cands, b, e, shared);  // never returns
                running.insert(pid);
                continue;
            }
            int status = 0;
            pid_t done = ::wait(&status);
            if (done < 0) break;
            running.erase(done);
        }
        for (std::size_t k = 0; k < cands.size(); ++k) out[k] = shared[k];
        ::munmap(mem, bytes);
        evaluations += long(cands.size());
        return out;
    }

    long evaluations = 0;

  private:
    [[noreturn]] void runJob(const std::vector<Candidate>& cands, std::size_t b, std::size_t e,
                             Outcome* shared) {
        int code = 0;
        try {
            Session& s = *start_;
            bool there = true;
            for (const Shot& shot : *cands[b].plan)
                if (s.shoot(shot).end != End::Rest) there = false;
            for (std::size_t k = b; k < e && there; ++k) {
                pid_t pid = ::fork();
                if (pid == 0) {
                    Outcome o = s.shoot(cands[k].shot);
                    shared[k] = o;
                    ::_exit(0);
                }
                if (pid < 0) {
                    shared[k] = s.shoot(cands[k].shot);  // no more processes: the rest are lost
                    break;
                }
                int status = 0;
                ::waitpid(pid, &status, 0);
            }
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    }

    int workers_;
    std::string dir_;
    std::unique_ptr<Session> start_;
};

struct Node {
    std::vector<Shot> plan;
    std::vector<Outcome> steps;  // what each putt of the plan led to
    const Outcome& at() const { return steps.back(); }
    // The plan as an input script from the room's start.
    std::vector<std::string> input(const SolveRequest& req) const {
        std::vector<std::string> lines;
        for (const Outcome& o : steps)
            for (const std::string& l : shotLines(o.press, req.windowW / 2.0, req.windowH / 2.0, o.ex, o.ey))
                lines.push_back(l);
        return lines;
    }
};

// Rooms whose pieces move on their own: there the moment of the putt matters too.
bool hasTraffic(Game& g) {
    bool moving = false;
    g.each<Piece>([&](Piece* p) { moving = moving || p->movesByItself(); });
    return moving;
}

std::vector<Shot> coarseShots(bool traffic) {
    std::vector<Shot> shots;
    const double lengths[] = {12, 22, 34, 48, 64, 82, 104};
    std::vector<int> waits = {0};
    if (traffic) waits = {0, 25, 50, 75, 100, 125};
    for (int w : waits)
        for (double a = 0; a < 360; a += 7.5)
            for (double l : lengths) shots.push_back({w, a, l});
    return shots;
}

std::vector<Shot> aroundShot(const Shot& s, double angleStep, int angleSpan, double lengthStep,
                             int lengthSpan) {
    std::vector<Shot> shots;
    for (int i = -angleSpan; i <= angleSpan; ++i)
        for (int j = -lengthSpan; j <= lengthSpan; ++j) {
            double l = s.length * (1 + j * lengthStep);
            if (l < 4 || l > 104) continue;
            double a = std::fmod(s.angle + i * angleStep + 360, 360);
            shots.push_back({s.wait, a, l});
        }
    return shots;
}

bool better(const Outcome& a, const Outcome& b) {
    if (a.strokes != b.strokes) return a.strokes < b.strokes;
    return a.frames < b.frames;
}

}  // namespace

int replayStrokes(const SolveRequest& req, const std::vector<std::string>& input, long maxFrames,
                  long* dropFrame) {
    std::filesystem::path dir = scratchRoot() / ("wickputt-replay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Options o;
    o.headless = true;
    o.room = req.room;
    o.seed = req.seed;
    o.windowW = req.windowW;
    o.windowH = req.windowH;
    o.levelsDir = req.levelsDir;
    o.dataDir = dir.string();
    int result = -1;
    {
        std::string text;
        for (const std::string& l : input) text += l + "\n";
        InputScript script;
        script.parse(text, "replay");
        std::unique_ptr<Game> game = startGame(o);
        for (long f = 1; f <= maxFrames && !game->ended(); ++f) {
            game->runFrame(script.at(f));
            Ball* b = game->first<Ball>();
            if (b && b->in == 1) {
                Controller* c = controllerOf(*game);
                result = c ? int(c->strokes()) : 0;
                if (dropFrame) *dropFrame = f;
                break;
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return result;
}

SolveResult solve(const SolveRequest& reqIn) {
    SolveRequest req = reqIn;
    int room = roomByName(req.room);
    if (room < 0 || !isHoleRoom(room))
        throw std::invalid_argument("--solve needs a hole room, not " + req.room);
    SolveResult res;
    res.par = authoredPars()[std::size_t(holeIndex(room))] - 1;
    int limit = req.maxStrokes > 0 ? req.maxStrokes : res.par + 4;
    int workers = req.threads > 0 ? req.threads : int(std::max(1u, std::thread::hardware_concurrency()));
    Pool pool(req, workers);

    bool traffic = false;
    std::unique_ptr<DistanceField> field;
    {
        Session& s = pool.start();
        if (!s.ball() || !s.game().first<Hole>())
            throw std::runtime_error(req.room + " has no ball or no cup");
        traffic = hasTraffic(s.game());
        field = std::make_unique<DistanceField>(s);
    }
    auto score = [&](const Outcome& o) {
        return field->at(o.x, o.y) + 150.0 * o.keysLeft + 25.0 * o.strokes;
    };

    const std::vector<Shot> coarse = coarseShots(traffic);
    std::vector<Node> beam = {Node{}};
    const std::size_t beamWidth = traffic ? 4 : 5;
    std::vector<Node> sunk;

    for (int depth = 1; depth <= limit && !beam.empty() && sunk.empty(); ++depth) {
        std::vector<Node> tried;
        // Tries each shot from its node's resting place; keeps drops apart from the rest.
        auto evaluate = [&](const std::vector<std::pair<const Node*, Shot>>& cands) {
            std::vector<Pool::Candidate> pc;
            for (const auto& [n, s] : cands) pc.push_back({&n->plan, s});
            std::vector<Outcome> outs = pool.run(pc);
            for (std::size_t k = 0; k < outs.size(); ++k) {
                Node n = *cands[k].first;
                n.plan.push_back(cands[k].second);
                n.steps.push_back(outs[k]);
                if (outs[k].end == End::Sunk) {
                    if (outs[k].strokes <= limit) sunk.push_back(std::move(n));
                } else {
                    tried.push_back(std::move(n));
                }
            }
        };
        std::vector<std::pair<const Node*, Shot>> cands;
        for (const Node& n : beam)
            for (const Shot& s : coarse) cands.push_back({&n, s});
        evaluate(cands);

        // Close misses get finer looks, each round nearer the best of the last.
        double angleStep = 1.0, lengthStep = 0.05;
        for (int round = 0; round < 3 && sunk.empty(); ++round) {
            std::vector<const Node*> near;
            for (const Node& n : tried) near.push_back(&n);
            std::sort(near.begin(), near.end(),
                      [](const Node* a, const Node* b) { return a->at().approach < b->at().approach; });
            std::set<std::tuple<std::size_t, long, long>> seen;
            std::vector<Node> parents;
            parents.reserve(6);  // the pairs below point into it
            std::vector<std::pair<const Node*, Shot>> pairs;
            for (const Node* n : near) {
                if (parents.size() >= 6 || n->at().approach > 40) break;
                const Shot& last = n->plan.back();
                if (!seen.insert(
                             {n->plan.size(), std::lround(last.angle / angleStep), std::lround(last.length)})
                         .second)
                    continue;
                Node parent;
                parent.plan.assign(n->plan.begin(), n->plan.end() - 1);
                parent.steps.assign(n->steps.begin(), n->steps.end() - 1);
                parents.push_back(std::move(parent));
                for (const Shot& s : aroundShot(last, angleStep, 3, lengthStep, 2))
                    pairs.push_back({&parents.back(), s});
            }
            if (pairs.empty()) break;
            evaluate(pairs);
            angleStep /= 3;
            lengthStep /= 2;
        }
        if (!sunk.empty()) break;

        // The next putts start from the most promising places the ball came to rest.
        std::sort(tried.begin(), tried.end(),
                  [&](const Node& a, const Node& b) { return score(a.at()) < score(b.at()); });
        std::vector<Node> next;
        std::set<std::tuple<long, long, int, std::uint64_t>> places;
        for (Node& n : tried) {
            const Outcome& o = n.at();
            if (o.end != End::Rest || o.strokes >= limit || next.size() >= beamWidth) continue;
            if (!places.insert({std::lround(o.x / 4), std::lround(o.y / 4), o.strokes, o.mechanisms}).second)
                continue;
            next.push_back(std::move(n));
        }
        beam = std::move(next);
    }
    res.evaluations = pool.evaluations;
    std::sort(sunk.begin(), sunk.end(), [](const Node& a, const Node& b) { return better(a.at(), b.at()); });
    for (const Node& n : sunk) {
        long drop = 0;
        std::vector<std::string> input = n.input(req);
        int strokes = replayStrokes(req, input, n.at().frames + 600, &drop);
        if (strokes < 0 || strokes != n.at().strokes) continue;  // must replay from a fresh start exactly
        res.found = true;
        res.strokes = strokes;
        res.input = input;
        res.frames = drop;
        break;
    }
    return res;
}

int solveRoom(const Options& o) {
    SolveRequest req;
    req.room = o.solveRoom;
    req.seed = o.seed;
    req.maxStrokes = o.maxStrokes;
    req.windowW = o.windowW;
    req.windowH = o.windowH;
    req.levelsDir = o.levelsDir;
    if (const char* t = std::getenv("WICKPUTT_SOLVER_THREADS")) req.threads = std::atoi(t);
    auto t0 = std::chrono::steady_clock::now();
    SolveResult r = solve(req);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    nlohmann::ordered_json j;
    j["room"] = req.room;
    j["par"] = r.par;
    j["seed"] = req.seed;
    j["strokes"] = r.found ? nlohmann::ordered_json(r.strokes) : nlohmann::ordered_json(nullptr);
    j["input"] = r.input;
    std::cout << j.dump() << std::endl;
    char line[160];
    std::snprintf(line, sizeof line, "%s: %s in %.2f s, %ld putts tried\n", req.room.c_str(),
                  r.found ? (std::to_string(r.strokes) + " strokes").c_str() : "no finish", secs,
                  r.evaluations);
    std::cerr << line;
    if (!r.found) {
        std::cerr << "wickputt: no finish of " << req.room << " within "
                  << (req.maxStrokes > 0 ? req.maxStrokes : r.par + 4) << " strokes\n";
        return 1;
    }
    return 0;
}

}  // namespace wp
