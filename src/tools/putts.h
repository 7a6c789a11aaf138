#pragma once
// Putts made as real pointer input and played with the game's own frame loop, shared by the hole
// solver and the putt sweep. A game is brought to a resting place by replaying the putts that
// lead there from the room's start; each putt tried from it runs in a forked copy of that
// process, an exact snapshot of the whole game (its random stream and sound state included), and
// as many run at once as there are workers.
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/game.h"
#include "platform/headless/input_script.h"
#include "platform/headless/options.h"

namespace wp {

class Game;
class Instance;
class Ball;

namespace putts {

constexpr long kFirstPress = 60;    // the camera has slid in by then
constexpr int kHold = 10;           // frames the drag is held: the shown aim has come 96 % of the way
constexpr long kShotFrames = 2400;  // a putt that has not ended by then never will
constexpr int kIdleFrames = 600;    // how long a room runs untouched to show what changes by itself

// One putt: frames to wait once the ball is ready, then a drag that aims at `angle` (degrees,
// counter-clockwise, the way the ball goes) with an aim `length` units long.
struct Shot {
    int wait = 0;
    double angle = 0;
    double length = 0;
};

// Rest: the ball rests ready for the next putt. Sunk: it dropped. Lost: no putt was made, the
// strokes ran out, or a hazard took the ball and the stroke count came back. Unended: still
// moving after kShotFrames frames.
enum class End { Rest, Sunk, Lost, Unended };

// What one putt led to. Plain data: forked games write it into memory shared with the search.
struct Outcome {
    End end = End::Lost;
    double x = 0, y = 0;           // where the ball rests (or is, when the putt has not ended)
    double hspd = 0, vspd = 0;     // its speeds then
    int strokes = 0;               // the hole's stroke count afterwards
    long frames = 0;               // frames from the room's start to the rest or the drop
    double approach = 1e9;         // how near the ball came to dropping
    std::uint64_t mechanisms = 0;  // the lasting state of the hole's pieces (see PieceState)
    int keysLeft = 0;
    int gatesHeld = 0;      // plate gates a plate holds open as the ball comes to rest
    long press = 0;         // the frame the putt's press came in
    double ex = 0, ey = 0;  // where the drag ended, in window pixels
};

// A number as the input script writes it: two decimals at most, no trailing zeros.
std::string fmt(double v);

// The input lines of one putt: press, one move, the hold, release.
std::vector<std::string> shotLines(long press, double cx, double cy, double ex, double ey);

// The input script of a chain of putts from the room's start, from what each led to.
std::vector<std::string> scriptOf(const Options& s, const std::vector<Outcome>& steps);

// Rooms whose pieces move on their own: there the moment of the putt matters too.
bool hasTraffic(Game& g);

// What tells two resting places of the ball apart, besides the spot itself and the strokes: the
// state of the hole's pieces. Two putts that leave the ball on the same spot with every piece in the
// same state have the same futures, so a search keeps one of them; every field that differs
// between such twins without mattering must be left out, or nothing would ever merge:
// - the ball itself (its spot is compared, rounded, on its own) and every instance of a kind the
//   room's map does not place: effects such as dust and sparks, the ball's rings and trail, the
//   hand, the controller (whose strokes are compared on their own);
// - the fields of pieces that change while the ball lies still, found before the search by
//   watching the room untouched (see learnPieces): animation counters, timers, pieces that come and
//   go or move on their own (moles, blades, carts), whose phase is the moment of the putt, which
//   the search varies apart;
// - instance ids, which tell how many effects came and went before a piece was made again.
// What a putt does to a piece for good (a key taken, a gate opened, a mole hit, a pin knocked down)
// shows in fields that otherwise hold still, and those are compared, whatever the piece.
struct PieceState {
    std::set<std::string, std::less<>> pieceKinds;
    // By kind, its restless fields (found by name without making strings: the hash asks per field).
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> restless;
    std::uint64_t hash(Game& g) const;
};

// A running game of one room, driven by the script it writes as it goes.
class Session {
  public:
    Session(const Options& setup, const std::string& dataDir);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Game& game() { return *game_; }
    Ball* ball() const;
    int strokes() const;
    long frame() const { return frame_; }

    // Runs until the ball may be putted. False when it never is (in the cup, out of strokes).
    bool untilReady(long cap);
    // Makes one putt and runs until the ball rests again, drops, is lost, or kShotFrames pass.
    Outcome shoot(const Shot& s);

    const std::vector<std::string>& input() const { return lines_; }

    // Runs frames with no input.
    void wait(long frames);

    // The session as it stands: the whole game and the script so far, to go back to after a putt
    // (null when the game cannot be saved; see Game::snapshot).
    struct Mark {
        std::shared_ptr<const Game::Snapshot> game;
        InputScript script;
        std::vector<std::string> lines;
        long frame = 0;
    };
    std::unique_ptr<Mark> mark() const;
    void restore(const Mark& m);
    // What finish() hashes for Outcome::mechanisms (nothing until given).
    void usePieceState(const PieceState* p) { pieces_ = p; }

  private:
    void add(const std::string& line);
    void run();
    double pixelsPerUnit() const;
    Outcome finish(Outcome& out);

    Options setup_;
    std::unique_ptr<Game> game_;
    InputScript script_;
    std::vector<std::string> lines_;
    long frame_ = 0;
    const PieceState* pieces_ = nullptr;
};

// The kinds the room's map places, and which of their fields change while nobody touches the ball:
// from the room's start, and again once a short putt has come to rest, since some pieces only set
// off when the ball first moves. Watched in a game of its own with its own save folder `dataDir`;
// the names of the sprites that game had to make go to `spritesMade` when given.
PieceState learnPieces(const Options& setup, const std::string& dataDir,
                       std::vector<std::string>* spritesMade = nullptr);

// Path length to the cup around the walls (gates, switches and other pieces that move count as
// open) and through portal pairs, on a one-unit grid, for a ball of radius 3.
class DistanceField {
  public:
    explicit DistanceField(Session& s);
    double at(double x, double y) const;

  private:
    static constexpr int kN = 200;
    static constexpr double kFar = 1e6;
    std::vector<double> d_;
};

// Where the games keep their save files: memory-backed when the machine has it, since every putt
// writes the putt total.
std::string scratchRoot();

// Runs putts from resting places, in forked copies of a game made once at the room's start (with
// the art a game of the room makes as it is played, so that no putt makes it again, and no more:
// a fork costs in proportion to the memory it copies). Where the game can be put back
// (Session::mark), each of `workers` processes takes the putts still untried one by one; it
// replays the putts to a candidate's resting place once, and puts the game back to that place
// after each putt it tries there, and back to the room's start before it goes to another.
// Otherwise each job replays the putts to one resting place and tries its putts there, each in a
// forked copy of itself, up to `workers` jobs at once.
class Pool {
  public:
    Pool(const Options& setup, int workers);
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // The game at the room's start, before its first frame: for looking, never for running.
    Session& start() { return *start_; }

    // Each candidate: the putts to its resting place, and the putt to try from there.
    struct Candidate {
        const std::vector<Shot>* plan;
        Shot shot;
    };
    std::vector<Outcome> run(const std::vector<Candidate>& cands);

    long evaluations = 0;

  private:
    [[noreturn]] void runJob(const std::vector<Candidate>& cands, std::size_t b, std::size_t e,
                             Outcome* shared);
    [[noreturn]] void runShared(const std::vector<Candidate>& cands,
                                const std::vector<std::pair<std::size_t, std::size_t>>& runs,
                                std::atomic<std::size_t>* taken, Outcome* shared);

    int workers_;
    std::string dir_;
    std::unique_ptr<Session> start_;
    PieceState pieces_;
    std::unique_ptr<Session::Mark> startMark_;  // the room's start, when the game can be put back
};

// Workers for a pool: `requested` when above 0, else WICKPUTT_SOLVER_THREADS when set, else one
// per core the process may run on (two under `taskset -c 0,1`, whatever the machine has).
int workerCount(int requested);

// For a forked child, first thing: it ends when the process that forked it (`parent`) ends, even
// when that one is killed, instead of running on by itself to the end of its work.
void endWithParent(pid_t parent);

}  // namespace putts
}  // namespace wp
