#pragma once
#include "platform/instance.h"

namespace wp {

class Game;

// Where a kind is put back when the hole is restarted: the restart runs through these places in
// this order, each place putting back every piece of the kinds that name it.
enum class RestartOrder {
    None,             // the kind keeps its state
    Ball,             // back at its start, pattern progress 0
    Lasers,           // start y, go = 0
    Springs,          // sprung = 0
    Keys,             // start x, unlocked = 0
    KeyGates,         // gate1: start x, open = 0, incr = 0
    Bigcarts,         // each replaced by a new one at its start
    Pins,             // each replaced by a new one at its start
    Bigcarts2,        // each replaced by a new one at its start
    Clones,           // removed
    CloneTrails,      // ctrail: removed
    BallTrails,       // trail: removed (the ball makes a new one)
    Cloners,          // expired = 0
    Clonees,          // expired = 0
    PatternPlates,    // in the pattern hole only: the ball's four pattern plates pressed = 0
    PatternGates,     // open = 0
    PatternHandlers,  // timer 0 = 120 frames, ready = 0: the demonstration plays again
    Plates,           // pressed = 0, timer = -1, cloned = 0, cloneheld = 0, fill = 0
    PlateGates,       // gate2: start x, open = 0, incr = 0
    Switches,         // on = 0 for version 0, else 1
    Zone4Walls,       // hang = 0, on = 1, start = 0
    Bridges,          // whole again: seen = 1, fell = 0, first frame of spr_bridge, still
    Bridges2,         // the same with spr_bridge2
};

// A piece of the course: anything placed in a hole or made while it is played. Each kind owns what
// happens to its pieces when the hole starts again, when a fresh ball or clone is made, and when a
// cart strikes the ball; the defaults leave a piece as it is.
class Piece : public Instance {
    WP_FAMILY(Piece, "piece", Instance)

    virtual RestartOrder restartOrder() const { return RestartOrder::None; }
    // Back to the start state, at the kind's place in the restart order.
    virtual void holeRestart() {}
    // A fresh ball or clone has been made (lasers, springs and bridges re-arm).
    virtual void rearm() {}
    // A fresh ball has been made (after every piece has re-armed).
    virtual void newBall() {}
    // A cart has struck the ball.
    virtual void cartStrike() {}
    // The piece moves or changes by itself as frames pass (carts, moles), so the moment of a putt
    // matters to where it ends (the solver waits before some putts).
    virtual bool movesByItself() const { return false; }
};

// Every piece back to its start state, place by place in restart order.
void restartPieces(Game& g);
// What a fresh ball (or, with `clone`, a fresh clone) does to the pieces of the course.
void freshRoller(Game& g, bool clone);
// What a cart strike does to the pieces of the course.
void cartStrikePieces(Game& g);

// Removes the piece and makes a fresh one of its kind at its start, which takes over what the
// piece got from its map that creation does not give (its links and routes). Returns the new one.
Piece* replaceAtStart(Piece& p);

}  // namespace wp
