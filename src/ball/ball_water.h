#pragma once

namespace wp {

class Ball;

// The bridges and logs under a ball that is not sinking: the bridges it touches start to fall; a
// ball at rest on land (on no bridge and no water) lies safe there; a log under its centre
// carries it (and its aim) along.
void bridgesAndLogs(Ball& b);
// A ball whose centre is over water, not in the cup, on no log and carried by no standing
// bridge goes under: it sinks where it is while a fresh ball takes over, at its last safe
// position (no strokes if that is the tee) or, in the holes that send it there, at the tee
// with no strokes. The flood hole's water goes back. Returns whether the ball went under.
bool sinkInWater(Ball& b);
// In the river hole a ball carried off either side is lost; its strokes stay. Returns whether
// it was lost.
bool offTheRiver(Ball& b);

}  // namespace wp
