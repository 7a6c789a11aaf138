#pragma once

namespace wp {

class Game;

// What a finish changed that the ball's presentation of it follows.
struct HoleFinish {
    bool trophyRose = false;  // the zone's trophy grade went up
};

// The ball has dropped into the cup of `room`: records the result of the hole in one go. The
// unlock pointer moves on and the zone is graded from the controller's stroke table; the table,
// the pointer and (when one rose) the trophy grades are saved with one write, and the
// achievement timers the finish concerns start.
HoleFinish recordFinish(Game& g, int room);

}  // namespace wp
