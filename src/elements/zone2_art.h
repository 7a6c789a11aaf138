#pragma once

#include "platform/draw/image.h"

namespace wp {

namespace levels {
struct LevelMap;
}
struct Walls;

// Twilight Labs' whole-hole pictures, drawn from a hole's map: the tiled lab floor, the lab walls
// that its walls are (steel panels with an outline and a lit edge, casting a 3-unit shadow to the
// lower right, each look a different fitting: panels, hazard stripes, pipes, white tiles,
// consoles, vents, cabinets), glass where a wall is invisible, and the unlit floor beyond the
// playfield; and the overlay of lamps and glints laid over the walls and the glass.
namespace zone2art {

// Rows of the lab picture above the room's top, and columns beyond each side, as in the first zone.
constexpr int kMargin = 160;
constexpr int kSide = 4;

// The looks a lab wall takes by its `frame` (walls without one are plain panels).
enum Look : int {
    kHazard = 0,   // black and purple warning stripes
    kPipes = 1,    // a run of pipes
    kTiles = 2,    // white wall tiles
    kConsole = 3,  // a bench of screens
    kVent = 4,     // a vent grille
    kLamps = 5,    // panels studded with lamps
    kDark = 6,     // a dark cabinet
    kCabinet = 7,  // a pale cabinet with drawers
};

// 200 + 2·kSide units wide, 200 + 2·kMargin tall; room x = column − kSide, room y = row − kMargin.
Image lab(const levels::LevelMap& map);
// The unlit floor alone, 200 units wide and as tall as the lab picture, repeating seamlessly to
// either side.
const Image& beyond();
// 200 × 200, transparent but for the lamps on the walls and the glints on the glass.
Image overlay(const levels::LevelMap& map);

// The first plain wall of a Twilight Labs hole carries the lab picture of the whole hole and
// draws it; the others draw nothing.
void layWalls(Walls& w);
void drawWalls(const Walls& w);

}  // namespace zone2art
}  // namespace wp
