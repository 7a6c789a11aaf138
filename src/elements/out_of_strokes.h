#pragma once

namespace wp {

class Game;

// The out-of-strokes panel is up: the hole is out of strokes and a ball exists.
bool outOfStrokesPanelUp(const Game& g);

}  // namespace wp
