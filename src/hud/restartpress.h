#pragma once

namespace wp {

class Game;

// The player's hole reset: the hole's stroke entry zeroed, the out-of-strokes state ended 30
// frames later, then every piece of the hole back to its start state in restart order (each kind
// says what that is). Run by the retry button and by the Back key while the hole is out of strokes.
// A hazard death that restarts the hole puts the pieces back itself (restartPieces): it sees to
// the strokes on its own and leaves the out-of-strokes state alone.
void restartpress(Game& g);

}  // namespace wp
