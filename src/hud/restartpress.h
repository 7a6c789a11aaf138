#pragma once

namespace wp {

class Game;

// The hole reset: the hole's stroke entry zeroed, the out-of-strokes state ended 30 frames later,
// then every piece of the hole back to its start state in restart order (each kind says what
// that is). Run by the retry button, by the Back key while the hole is out of strokes, and by two
// hazard deaths.
void restartpress(Game& g);
// The same without its first two steps (the strokes and the out-of-strokes countdown): a hazard
// death whose caller has zeroed the strokes itself and leaves the flags alone.
void resetHoleMechanisms(Game& g);

}  // namespace wp
