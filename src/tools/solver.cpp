// The hole solver: a beam over the places the ball comes to rest, each putt made as real pointer
// input and played by the shared putt machinery (tools/putts.h), so a finish found here replays
// exactly from an input script.
#include "tools/solver.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <tuple>

#include "app/build_game.h"
#include "core/ball.h"
#include "core/controller.h"
#include "core/course.h"
#include "core/rooms.h"
#include "elements/hole.h"
#include "elements/hole_rules.h"
#include "elements/laser.h"
#include "platform/game.h"
#include "platform/headless/input_script.h"
#include "platform/headless/options.h"
#include "platform/headless/runner.h"
#include "tools/putts.h"

namespace wp {

namespace {

using putts::End;
using putts::Outcome;
using putts::Pool;
using putts::Session;
using putts::Shot;

// One line of play from the tee: steps[i] is the outcome of plan[i], so both vectors have the same
// length. The node for the tee itself has both empty, and at() must not be called on it.
struct Node {
    std::vector<Shot> plan;
    std::vector<Outcome> steps;  // what each putt of the plan led to
    const Outcome& at() const { return steps.back(); }
};

// The longest cycle of the hole's switching lasers in frames, 0 without any: there the moment of a
// putt matters over a whole cycle, and to a few frames.
int laserCycle(Game& g) {
    int cycle = 0;
    // Rooms whose rules set sweepingLaser count as having no cycle, so they get neither the longer
    // waits nor the finer timing steps.
    if (holeRules(g).sweepingLaser) return 0;
    g.each<Laser>([&](Laser* l) { cycle = std::max(cycle, l->cycleFrames()); });
    return cycle;
}

// Builds the grid tried from each place of the beam: 48 angles times 7 lengths make 336 shots per
// wait, so 2016 with the six traffic waits. A cycle of 200 adds waits of 150 and 175, one of 150
// or less adds none.
std::vector<Shot> coarseShots(bool traffic, int cycle) {
    std::vector<Shot> shots;
    const double lengths[] = {12, 22, 34, 48, 64, 82, 104};
    std::vector<int> waits = {0};
    if (traffic) waits = {0, 25, 50, 75, 100, 125};
    for (int w = 150; w < cycle; w += 25) waits.push_back(w);
    for (int w : waits)
        for (double a = 0; a < 360; a += 7.5)
            for (double l : lengths) shots.push_back({w, a, l});
    return shots;
}

std::vector<Shot> aroundShot(const Shot& s, double angleStep, int angleSpan, double lengthStep,
                             int lengthSpan, int waitStep) {
    std::vector<Shot> shots;
    int waitSpan = waitStep > 0 ? 2 : 0;
    for (int k = -waitSpan; k <= waitSpan; ++k) {
        int w = s.wait + k * waitStep;
        if (w < 0) continue;
        for (int i = -angleSpan; i <= angleSpan; ++i)
            for (int j = -lengthSpan; j <= lengthSpan; ++j) {
                double l = s.length * (1 + j * lengthStep);
                if (l < 4 || l > 104) continue;
                double a = std::fmod(s.angle + i * angleStep + 360, 360);
                shots.push_back({w, a, l});
            }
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
    std::filesystem::path dir =
        std::filesystem::path(putts::scratchRoot()) / ("wickputt-replay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Options o = req.setup;
    o.dataDir = dir.string();
    int result = -1;
    {
        std::string text;
        for (const std::string& l : input) text += l + "\n";
        InputScript script;
        script.parse(text, "replay");
        std::unique_ptr<Game> game = startGame(o, buildGame);
        for (long f = 1; f <= maxFrames && !game->ended(); ++f) {
            game->runFrame(script.at(f));
            Ball* b = game->first<Ball>();
            if (b && b->inCup()) {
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
    int room = roomByName(req.setup.room);
    if (room < 0 || !isHoleRoom(room))
        throw std::invalid_argument("--solve needs a hole room, not " + req.setup.room);
    SolveResult res;
    res.par = authoredPars()[std::size_t(holeIndex(room))] - 1;
    int limit = req.maxStrokes > 0 ? req.maxStrokes : res.par + 4;
    Pool pool(req.setup, putts::workerCount(req.threads));

    bool traffic = false;
    int cycle = 0;
    std::unique_ptr<putts::DistanceField> field;
    {
        Session& s = pool.start();
        if (!s.ball() || !s.game().first<Hole>())
            throw std::runtime_error(req.setup.room + " has no ball or no cup");
        traffic = putts::hasTraffic(s.game());
        cycle = laserCycle(s.game());
        field = std::make_unique<putts::DistanceField>(s);
    }
    // Keys still to take count against a place, plate gates held open for the next putt for it.
    auto score = [&](const Outcome& o) {
        return field->at(o.x, o.y) + 150.0 * o.keysLeft - 150.0 * o.gatesHeld + 25.0 * o.strokes;
    };

    const std::vector<Shot> coarse = coarseShots(traffic, cycle);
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

        // Close misses get finer looks, each round nearer the best of the last; under lasers the
        // moment of the putt too.
        double angleStep = 1.0, lengthStep = 0.05;
        int waitStep = cycle > 0 ? 8 : 0;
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
                for (const Shot& s : aroundShot(last, angleStep, 3, lengthStep, 2, waitStep))
                    pairs.push_back({&parents.back(), s});
            }
            if (pairs.empty()) break;
            evaluate(pairs);
            angleStep /= 3;
            lengthStep /= 2;
            waitStep /= 2;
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
        std::vector<std::string> input = putts::scriptOf(req.setup, n.steps);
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
    req.setup = o;
    req.setup.room = o.solveRoom;
    req.maxStrokes = o.maxStrokes;
    if (const char* t = std::getenv("WICKPUTT_SOLVER_THREADS")) req.threads = std::atoi(t);
    auto t0 = std::chrono::steady_clock::now();
    SolveResult r = solve(req);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    nlohmann::ordered_json j;
    j["room"] = req.setup.room;
    j["par"] = r.par;
    j["seed"] = req.setup.seed;
    j["strokes"] = r.found ? nlohmann::ordered_json(r.strokes) : nlohmann::ordered_json(nullptr);
    j["input"] = r.input;
    std::cout << j.dump() << std::endl;
    char line[160];
    std::snprintf(line, sizeof line, "%s: %s in %.2f s, %ld putts tried\n", req.setup.room.c_str(),
                  r.found ? (std::to_string(r.strokes) + " strokes").c_str() : "no finish", secs,
                  r.evaluations);
    std::cerr << line;
    if (!r.found) {
        std::cerr << "wickputt: no finish of " << req.setup.room << " within "
                  << (req.maxStrokes > 0 ? req.maxStrokes : r.par + 4) << " strokes\n";
        return 1;
    }
    return 0;
}

}  // namespace wp
