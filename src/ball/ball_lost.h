#pragma once

namespace wp {

class Ball;

// A burst of seven dust puffs at the ball.
void explode(Ball& b);
// Loses the ball and starts again from the hole's start: `spiked`, a burst, a new ball, screen
// shake 2. The stroke count stays. Returns the new ball.
Ball* die(Ball& b);
// Destroys the ball (and its trails) and places a new one at the hole's start, where every ball
// of the hole is made. Returns the new ball.
Ball* replaceBall(Ball& b);
// A new ball at the hole's start, then moved to where the old one last lay safe; that place is
// its own last safe position too. Returns the new ball.
Ball* returnToLastSafe(Ball& b);

// A ball that has come to rest is safe where it lies.
void updateLastSafe(Ball& b);
// Spikes take the ball: a new ball at its last safe position, with no strokes if that is the
// tee of a hole without keys; in a hole that a hazard restarts, the hole starts again with no
// strokes.
void spiked(Ball& b);
// A laser takes the ball: `lasered`, a burst, screen shake 2, and a new ball at its last safe
// position, unless the old one was lost on the row or the column where it was placed: then from
// the tee with no strokes. In a hole that a hazard restarts, from the tee and the hole restarts.
void lasered(Ball& b);
// A cart strikes the ball: it is lost and starts again from the tee with no strokes, and the
// pieces that a strike resets (plates, big carts) start over.
void struckByCart(Ball& b);

}  // namespace wp
