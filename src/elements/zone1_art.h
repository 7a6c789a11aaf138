#pragma once
#include <string>

#include "platform/draw/image.h"

namespace wp {

namespace levels {
struct LevelMap;
}
struct Walls;

// Sunny Meadow's whole-hole pictures, drawn from a hole's map: the mown green with the hedges
// that its walls are (outlined, leafy, each casting a 3-unit shadow to the lower right) and the
// rough beyond the playfield; and the overlay of blossom and leaf light on the hedge tops.
namespace zone1art {

// Rows of the green picture above the room's top: the rough shown above and below the hole.
constexpr int kMargin = 160;

// Columns of the green picture beyond each side of the room: where the side hedges end.
constexpr int kSide = 4;

// 200 + 2·kSide units wide, 200 + 2·kMargin tall; room x = column − kSide, room y = row − kMargin.
Image green(const levels::LevelMap& map);
// The rough alone, 200 units wide and as tall as the green picture, repeating seamlessly to
// either side: the ground beyond the hole.
const Image& rough();
// 200 × 200, transparent but for what it lays over the hedges.
Image overlay(const levels::LevelMap& map);

// The first plain wall of a Sunny Meadow hole carries the green picture of the whole hole and
// draws it; the others draw nothing.
void layWalls(Walls& w);
void drawWalls(const Walls& w);

}  // namespace zone1art
}  // namespace wp
