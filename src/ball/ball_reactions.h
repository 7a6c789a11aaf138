#pragma once

namespace wp {

class Ball;
struct PathProbes;

// The course elements' reactions to the ball, each run at its fixed place in the ball's step.
// An element installs its reaction here when it is built (from a static initialiser of its own
// file); until then its place in the step does nothing. A reaction may lose the ball (`die`);
// the step ends there.
struct BallReactions {
    // Terrain, while the ball is out of the cup.
    void (*pressurePlates)(Ball&) = nullptr;
    void (*patternPlates)(Ball&) = nullptr;
    void (*wind)(Ball&) = nullptr;
    // On the frame's path, before the wall rebound.
    void (*switches)(Ball&, const PathProbes&) = nullptr;
    void (*spikes)(Ball&, const PathProbes&) = nullptr;
    void (*carts)(Ball&, const PathProbes&) = nullptr;  // out of the cup only
    void (*laser)(Ball&, const PathProbes&) = nullptr;  // out of the cup only
    void (*pins)(Ball&, const PathProbes&) = nullptr;
    void (*moles)(Ball&, const PathProbes&) = nullptr;
    void (*keys)(Ball&, const PathProbes&) = nullptr;
    // In a frame without a wall rebound.
    void (*portals)(Ball&, const PathProbes&) = nullptr;
    void (*springs)(Ball&, const PathProbes&) = nullptr;
    // After the move.
    void (*cloners)(Ball&, const PathProbes&) = nullptr;
    // While the ball is not sinking, around the last safe position.
    void (*bridges)(Ball&) = nullptr;
    void (*logs)(Ball&) = nullptr;
    // Water under the ball, and the sinking ball.
    void (*water)(Ball&) = nullptr;
    // Hole46: carried off the side of the playfield.
    void (*offTheSide)(Ball&) = nullptr;
};
BallReactions& ballReactions();

}  // namespace wp
