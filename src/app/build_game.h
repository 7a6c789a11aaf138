#pragma once

namespace wp {

class Game;

// Makes a bare engine game into this game: the course's rooms and globals, rooms built from the
// level maps, and what start-up creates. This is the one place that knows both the engine and the
// game; main, the tools and the game tests get the game through it. Call it before game.start.
void buildGame(Game& game);

}  // namespace wp
