#pragma once

namespace wp {

class Ball;
class Instance;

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

// The bridge of one kind (`bridge`, or `bridge2` when `second`) the ball stands on: the point at
// its centre, then while none is found the points 1 unit left, up, right and down of it.
Instance* bridgeUnder(const Ball& b, bool second);
// Where a ball that has come to rest counts as safe (the zones' rules of the last safe position).
void updateLastSafe(Ball& b, bool zone3Rules);

}  // namespace wp
