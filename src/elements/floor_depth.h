#pragma once

namespace wp {

// Floor pieces (sand, ramps, belts, slides) lie under everything that stands on the course.
constexpr double kFloorDepth = 50;

}  // namespace wp
