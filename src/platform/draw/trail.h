#pragma once
#include <cstdint>
#include <vector>

#include "platform/draw/canvas.h"

namespace wp {

// A fading ribbon behind a moving object. The owner calls draw() once per frame
// with its own position; the kit keeps the recent positions itself.
//
// The six values, as the ball and clone trails pass them (10, 4, colour, -1, 1, 1):
//   length  how many recent positions the ribbon runs through
//   width   its width at the owner, in units
//   colour  its colour
//   taper   how the width changes toward the tail, as a share of width: -1 ends in a point
//   alpha   its opacity at the owner; it fades to nothing at the tail
//   every   a position is kept every this many calls (1: every frame)
class TrailKit {
  public:
    void draw(Canvas& c, double ownerX, double ownerY, double length, double width, Rgba colour, double taper,
              double alpha, double every);
    // Forgets the positions (the owner jumped).
    void reset();
    int kept() const { return int(points_.size()); }

  private:
    struct Point {
        double x, y;
    };
    std::vector<Point> points_;  // newest first
    int calls_ = 0;
    std::vector<std::uint8_t> mask_;
};

}  // namespace wp
