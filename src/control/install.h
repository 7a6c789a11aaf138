#pragma once

namespace wp {

class Game;

// Hooks the game's own objects into the engine: what start-up creates and how rooms are built.
void installGame(Game& game);

}  // namespace wp
