#include "tools/putts.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <numbers>
#include <queue>
#include <set>
#include <stdexcept>
#include <string_view>
#include <thread>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "app/build_game.h"
#include "core/ball.h"
#include "core/controller.h"
#include "core/piece.h"
#include "core/rooms.h"
#include "elements/gate2.h"
#include "elements/hole.h"
#include "elements/plate.h"
#include "elements/portal.h"
#include "elements/walls.h"
#include "platform/draw/sprite_bank.h"
#include "platform/fmath.h"
#include "platform/game.h"
#include "platform/headless/runner.h"
#include "platform/levels/room_builder.h"
#include "platform/state_hash.h"

namespace wp::putts {

namespace {

constexpr double kDeg = std::numbers::pi / 180;
constexpr double kSlowEnough = 2.4;  // capture speed, with a little margin

}  // namespace

// Rounding comes first, then trimming: 12.50 gives "12.5", 100.00 gives "100" since trimming stops
// at the point, and -0.001 goes through "-0.00" to "-0" and ends as "0".
std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

// The frames are absolute, counted from the room's start: a press at 60 moves at 61 and, with
// kHold 10, releases at 72.
std::vector<std::string> shotLines(long press, double cx, double cy, double ex, double ey) {
    return {std::to_string(press) + " press " + fmt(cx) + " " + fmt(cy),
            std::to_string(press + 1) + " move " + fmt(ex) + " " + fmt(ey),
            std::to_string(press + 2 + kHold) + " release " + fmt(ex) + " " + fmt(ey)};
}

std::vector<std::string> scriptOf(const Options& s, const std::vector<Outcome>& steps) {
    std::vector<std::string> lines;
    for (const Outcome& o : steps)
        for (const std::string& l : shotLines(o.press, s.windowW / 2.0, s.windowH / 2.0, o.ex, o.ey))
            lines.push_back(l);
    return lines;
}

bool hasTraffic(Game& g) {
    bool moving = false;
    g.each<Piece>([&](Piece* p) { moving = moving || p->movesByItself(); });
    return moving;
}

// ---------------------------------------------------------------- Session

Session::Session(const Options& setup, const std::string& dataDir) : setup_(setup) {
    GameOptions go = gameOptionsFor(setup);
    go.dataDir = dataDir;
    go.pixels = false;
    game_ = std::make_unique<Game>(go);
    buildGame(*game_);
    int room = roomByName(setup.room);
    if (room < 0) throw std::runtime_error("unknown room: " + setup.room);
    game_->start(room);
}

Session::~Session() = default;

Ball* Session::ball() const { return game_->first<Ball>(); }

int Session::strokes() const {
    Controller* c = controllerOf(*game_);
    return c ? int(c->strokes()) : 0;
}

bool Session::untilReady(long cap) {
    for (long n = 0; n < cap; ++n) {
        Ball* b = ball();
        if (b && b->mayPutt() && !b->inCup()) return true;
        if (b && b->inCup()) return false;
        run();
    }
    return false;
}

Outcome Session::shoot(const Shot& s) {
    Outcome out;
    out.end = End::Lost;
    if (!untilReady(kShotFrames)) return finish(out);
    long press = std::max(frame_ + 1, kFirstPress) + s.wait;
    int before = strokes();
    double k = pixelsPerUnit();
    double cx = setup_.windowW / 2.0, cy = setup_.windowH / 2.0;
    // The aim point moves against the drag.
    double ex = cx - k * s.length * fm::cos(s.angle * kDeg);
    double ey = cy + k * s.length * fm::sin(s.angle * kDeg);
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
        if (cup && !b->inCup()) {
            double d = fm::hypot(b->x - cup->x, b->y - cup->y);
            double fast = std::max(0.0, std::max(b->hspd, b->vspd) - kSlowEnough);
            out.approach = std::min(out.approach, d + 12 * fast);
        }
        if (b->inCup()) {
            out.end = End::Sunk;
            out.approach = 0;
            return finish(out);
        }
        if (b->mayPutt()) {
            out.end = strokes() == before ? End::Lost : End::Rest;  // no putt: nothing learnt
            return finish(out);
        }
        // Resting but not ready: out of strokes.
        still = b->hspd < 0.08 && b->vspd < 0.08 ? still + 1 : 0;
        if (still > 10) return finish(out);
    }
    out.end = End::Unended;
    return finish(out);
}

void Session::add(const std::string& line) {
    lines_.push_back(line);
    std::string text;
    for (const std::string& l : lines_) text += l + "\n";
    // The whole script is parsed afresh for each added line, which drops the pointer state built
    // up by at(). Stepping through frames 1 to frame_ restores it without running the game, so a
    // new line must name a later frame.
    script_ = InputScript();
    script_.parse(text, "putts");
    for (long f = 1; f <= frame_; ++f) script_.at(f);  // the script's pointer state up to now
}

void Session::run() {
    // Frames are numbered from 1, and the counter moves before the script is read, so game and
    // script stay on the same frame.
    ++frame_;
    game_->runFrame(script_.at(frame_));
}

void Session::wait(long frames) {
    for (long n = 0; n < frames; ++n) run();
}

std::unique_ptr<Session::Mark> Session::mark() const {
    auto m = std::make_unique<Mark>();
    // The snapshot comes first because a null one means no mark at all; callers must test for
    // that.
    m->game = game_->snapshot();
    if (!m->game) return nullptr;
    m->script = script_;
    m->lines = lines_;
    m->frame = frame_;
    return m;
}

void Session::restore(const Mark& m) {
    // Game, script, lines and frame number go back together: a restored game with a later script
    // would get input meant for other frames. The mark is left unchanged and can be restored
    // again.
    game_->restore(*m.game);
    script_ = m.script;
    lines_ = m.lines;
    frame_ = m.frame;
}

double Session::pixelsPerUnit() const {
    const View& v = game_->view;
    // The smaller ratio counts, so that the whole view fits: a 200 by 200 view in a 400 by 756
    // window gives min(2, 3.78) = 2.
    return std::min(double(setup_.windowW) / v.w, double(setup_.windowH) / v.h);
}

// Fills in the readings common to all endings; the end, the approach and the drag are the
// caller's. Without a ball, position and speeds keep their zeros.
Outcome Session::finish(Outcome& out) {
    out.strokes = strokes();
    out.frames = frame_;
    if (Ball* b = ball()) {
        out.x = b->x;
        out.y = b->y;
        out.hspd = b->hspd;
        out.vspd = b->vspd;
    }
    int keys = 0;
    // A key left of x = 0 is not counted as remaining.
    for (Instance* i : game_->instancesInOrder())
        if (i->kindInfo().name == "key" && i->x >= 0) ++keys;
    out.mechanisms = pieces_ ? pieces_->hash(*game_) : 0;
    out.keysLeft = keys;
    out.gatesHeld = 0;
    game_->each<Gate2>([&](Gate2* g) { out.gatesHeld += g->heldBy() && g->heldBy()->holdsGates() ? 1 : 0; });
    return out;
}

// ---------------------------------------------------------------- PieceState

std::uint64_t PieceState::hash(Game& g) const {
    StateHash h;
    static const std::set<std::string, std::less<>> none;
    for (Instance* i : g.instancesInOrder()) {
        const std::string& kind = i->kindInfo().name;
        if (i->is<Ball>() || !pieceKinds.count(kind)) continue;
        auto r = restless.find(kind);
        const std::set<std::string, std::less<>>& moving = r == restless.end() ? none : r->second;
        h.addInstance(*i, [&](const char* field) {
            std::string_view f(field);
            return f != "id" && !moving.count(f);
        });
    }
    return h.value();
}

PieceState learnPieces(const Options& setup, const std::string& dataDir,
                       std::vector<std::string>* spritesMade) {
    PieceState p;
    if (auto map = levels::roomMap(setup.levelsDir, setup.room))
        for (const levels::MapObject& o : map->objects)
            if (o.isPiece()) p.pieceKinds.insert(o.kind);
    std::filesystem::create_directories(dataDir);
    Session idle(setup, dataDir);
    auto watch = [&] {
        std::map<std::uint64_t, std::vector<std::pair<const char*, std::uint64_t>>> before;
        for (int n = 0; n <= kIdleFrames; ++n) {
            if (n > 0) idle.wait(1);
            for (Instance* i : idle.game().instancesInOrder()) {
                auto now = fieldHashes(*i);
                auto [it, first] = before.try_emplace(i->id.number(), now);
                if (first) continue;
                for (std::size_t k = 0; k < now.size() && k < it->second.size(); ++k)
                    if (now[k].second != it->second[k].second)
                        p.restless[i->kindInfo().name].insert(now[k].first);
                it->second = std::move(now);
            }
        }
    };
    watch();
    idle.shoot(Shot{0, 0, 12});
    watch();
    if (spritesMade) *spritesMade = idle.game().sprites().generated();
    return p;
}

// ---------------------------------------------------------------- DistanceField

DistanceField::DistanceField(Session& s) : d_(kN * kN, kFar) {
    Game& g = s.game();
    const Hole* cup = g.first<Hole>();
    // Without a cup every cell keeps kFar.
    if (!cup) return;
    std::vector<char> wall(kN * kN, 0), blocked(kN * kN, 0);
    for (int j = 0; j < kN; ++j)
        for (int i = 0; i < kN; ++i) {
            Instance* w = g.atPoint(i + 0.5, j + 0.5, Walls::kind());
            // A wall is sampled at the cell's centre, and one that opens counts as free.
            wall[j * kN + i] = w && !static_cast<Walls*>(w)->opens();
        }
    for (int j = 0; j < kN; ++j)
        for (int i = 0; i < kN; ++i) {
            bool b = i < 1 || j < 1 || i >= kN - 1 || j >= kN - 1;
            for (int dj = -3; dj <= 3 && !b; ++dj)
                for (int di = -3; di <= 3 && !b; ++di) {
                    int u = i + di, v = j + dj;
                    // The ball's centre cannot come within 3 cells of a wall: an offset of (3, 0)
                    // gives 9 and blocks, (3, 1) gives 10 and does not.
                    if (di * di + dj * dj > 9 || u < 0 || v < 0 || u >= kN || v >= kN) continue;
                    b = wall[v * kN + u];
                }
            blocked[j * kN + i] = b;
        }
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    int ci = std::clamp(int(cup->x), 0, kN - 1), cj = std::clamp(int(cup->y), 0, kN - 1);
    // The cup's cell starts the search even if it is marked blocked, since only cells being
    // entered are tested.
    d_[cj * kN + ci] = 0;
    open.push({0, cj * kN + ci});
    auto spread = [&] {
        while (!open.empty()) {
            auto [dist, c] = open.top();
            open.pop();
            // A cell is queued again whenever a shorter way is found, so an entry longer than the
            // stored distance is stale.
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
    };
    spread();
    // A portal's strip lies as near the cup as the place its partner lets the ball out; pairs
    // chain (a sealed bay reached only through another pair), so a round per portal at most.
    std::vector<Portal*> portals;
    g.each<Portal>([&](Portal* p) { portals.push_back(p); });
    for (std::size_t round = 0; round < portals.size(); ++round) {
        bool nearer = false;
        for (Portal* p : portals) {
            const Portal* q = g.get<Portal>(p->partner);
            if (!q) continue;
            // The nearest of the 9 by 9 cells around the partner is taken, so a partner whose own
            // cell is blocked still passes on a distance. If none has been reached yet, the portal
            // waits for a later round.
            double out = kFar;
            for (int dj = -4; dj <= 4; ++dj)
                for (int di = -4; di <= 4; ++di) out = std::min(out, at(q->x + di, q->y + dj));
            PlacedMask m = p->placedMask();
            if (out >= kFar || !m.mask) continue;
            PlacedMask::Box b = m.bbox();
            for (int j = std::max(0, int(b.top)); j < std::min(kN, int(b.bottom) + 1); ++j)
                for (int i = std::max(0, int(b.left)); i < std::min(kN, int(b.right) + 1); ++i)
                    if (m.containsPoint(i + 0.5, j + 0.5) && out < d_[j * kN + i]) {
                        // Passing through costs nothing, and blocked cells in the strip get the
                        // distance too, so the next spread() can start from them.
                        d_[j * kN + i] = out;
                        open.push({out, j * kN + i});
                        nearer = true;
                    }
        }
        // Once no strip got nearer, further rounds would change nothing. Otherwise spread() goes
        // on from the improved cells alone.
        if (!nearer) break;
        spread();
    }
}

double DistanceField::at(double x, double y) const {
    // Rounding down matters below zero: -0.5 becomes -1 and is off the grid, where a plain cast
    // would give cell 0.
    int i = int(std::floor(x)), j = int(std::floor(y));
    if (i < 0 || j < 0 || i >= kN || j >= kN) return kFar;
    return d_[j * kN + i];
}

// ---------------------------------------------------------------- Pool

std::string scratchRoot() {
    // The error code keeps a missing directory from throwing, so the fallback is reached.
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return std::filesystem::temp_directory_path().string();
}

Pool::Pool(const Options& setup, int workers)
    : workers_(workers),
      dir_((std::filesystem::path(scratchRoot()) / ("wickputt-putts-" + std::to_string(::getpid())))
               .string()) {
    std::filesystem::create_directories(dir_);
    start_ = std::make_unique<Session>(setup, dir_);
    std::vector<std::string> made;
    pieces_ = learnPieces(setup, dir_ + "/idle", &made);
    for (const std::string& name : made) start_->game().sprites().get(name);
    start_->usePieceState(&pieces_);
    startMark_ = start_->mark();
}

Pool::~Pool() {
    // The mark and the game go before their folder is removed, and a failed removal is ignored.
    startMark_.reset();
    start_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::vector<Outcome> Pool::run(const std::vector<Candidate>& cands) {
    std::vector<Outcome> out(cands.size());
    if (cands.empty()) return out;
    std::size_t bytes = cands.size() * sizeof(Outcome);
    void* mem = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED) throw std::runtime_error("putts: cannot map shared memory");
    auto* shared = static_cast<Outcome*>(mem);
    for (std::size_t k = 0; k < cands.size(); ++k) new (&shared[k]) Outcome();
    // Runs of candidates with the same resting place.
    std::vector<std::pair<std::size_t, std::size_t>> jobs;
    for (std::size_t b = 0; b < cands.size();) {
        std::size_t e = b + 1;
        while (e < cands.size() && cands[e].plan == cands[b].plan) ++e;
        jobs.push_back({b, e});
        b = e;
    }
    // A game that can be put back: one process per worker, each taking the next untried candidate
    // of a run from a count shared by all of them, so none waits idle while another has many left.
    std::atomic<std::size_t>* taken = nullptr;
    std::size_t workers = 0;
    if (startMark_) {
        taken = static_cast<std::atomic<std::size_t>*>(::mmap(
            nullptr, jobs.size() * sizeof *taken, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        if (taken == MAP_FAILED) throw std::runtime_error("putts: cannot map shared memory");
        for (std::size_t j = 0; j < jobs.size(); ++j) new (&taken[j]) std::atomic<std::size_t>(0);
        workers = std::size_t(workers_);
    } else {
        // Otherwise a fork per putt, in jobs cut so every worker gets some.
        std::size_t slice = std::max<std::size_t>(4, cands.size() / std::size_t(workers_ * 3) + 1);
        std::vector<std::pair<std::size_t, std::size_t>> cut;
        for (auto [b, e] : jobs)
            for (std::size_t k = b; k < e; k += slice) cut.push_back({k, std::min(e, k + slice)});
        jobs = std::move(cut);
        workers = jobs.size();
    }
    std::cout.flush();
    std::cerr.flush();
    std::set<pid_t> running;
    const pid_t self = ::getpid();
    std::size_t nextJob = 0;
    while (nextJob < workers || !running.empty()) {
        if (nextJob < workers && int(running.size()) < workers_) {
            auto [b, e] = taken ? std::pair<std::size_t, std::size_t>{} : jobs[nextJob];
            ++nextJob;
            pid_t pid = ::fork();
            if (pid < 0) {
                for (pid_t p : running) ::kill(p, SIGKILL);
                for (pid_t p : running) ::waitpid(p, nullptr, 0);
                ::munmap(mem, bytes);
                if (taken) ::munmap(taken, jobs.size() * sizeof *taken);
                throw std::runtime_error("putts: cannot fork");
            }
            if (pid == 0) {
                endWithParent(self);
                if (taken) runShared(cands, jobs, taken, shared);  // neither returns
                runJob(cands, b, e, shared);
            }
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
    if (taken) ::munmap(taken, jobs.size() * sizeof *taken);
    evaluations += long(cands.size());
    return out;
}

void Pool::runShared(const std::vector<Candidate>& cands,
                     const std::vector<std::pair<std::size_t, std::size_t>>& runs,
                     std::atomic<std::size_t>* taken, Outcome* shared) {
    int code = 0;
    try {
        Session& s = *start_;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            auto [b, e] = runs[r];
            std::unique_ptr<Session::Mark> place;
            bool there = false, reached = false;
            for (std::size_t k; (k = b + taken[r].fetch_add(1)) < e;) {
                if (!reached) {  // the first candidate of the run this worker takes: go there
                    reached = true;
                    s.restore(*startMark_);
                    there = true;
                    for (const Shot& shot : *cands[b].plan)
                        if (s.shoot(shot).end != End::Rest) there = false;
                    if (there) place = s.mark();
                    if (there && !place) throw std::runtime_error("putts: a game that cannot be put back");
                }
                if (!there) continue;  // the resting place was not reached: every putt from it is lost
                shared[k] = s.shoot(cands[k].shot);
                s.restore(*place);
            }
        }
    } catch (...) {
        code = 1;
    }
    ::_exit(code);
}

void Pool::runJob(const std::vector<Candidate>& cands, std::size_t b, std::size_t e, Outcome* shared) {
    int code = 0;
    try {
        // The parent never runs start_, so this fresh copy already stands at the room's start and
        // needs no restore.
        Session& s = *start_;
        bool there = true;
        for (const Shot& shot : *cands[b].plan)
            if (s.shoot(shot).end != End::Rest) there = false;
        const pid_t job = ::getpid();
        for (std::size_t k = b; k < e && there; ++k) {
            // Each putt is played in a fork that is waited for before the next, so the job's own
            // game stays at the resting place. The result comes back through the shared mapping.
            pid_t pid = ::fork();
            if (pid == 0) {
                endWithParent(job);
                Outcome o = s.shoot(cands[k].shot);
                shared[k] = o;
                ::_exit(0);
            }
            if (pid < 0) {
                // Playing the putt in the job itself moves its game off the resting place, so no
                // other candidate can follow.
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

int workerCount(int requested) {
    if (requested > 0) return requested;
    if (const char* t = std::getenv("WICKPUTT_SOLVER_THREADS"); t && std::atoi(t) > 0) return std::atoi(t);
#ifdef __linux__
    // The cores the process is allowed: more workers than that only take turns on them.
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return CPU_COUNT(&allowed);
#endif
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

// `parent` must be read before the fork, since afterwards getppid() may already name another
// process. Outside Linux only that comparison is left, which notices a parent gone by now but not
// one that ends later.
void endWithParent(pid_t parent) {
#ifdef __linux__
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    if (::getppid() != parent) ::_exit(1);  // it ended before the line above took effect
}

}  // namespace wp::putts
