#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/image.h"
#include "platform/mask.h"

namespace wp {

namespace levels {
struct LevelMap;
}

// Dune Relics' whole-hole pictures, drawn from a hole's map: a sand floor with its ripples and
// the sandstone walls laid in courses (outlined, each casting a 3-unit shadow to the lower right),
// and the dunes beyond the playfield; by day in the zone's colours, by night in the dark ones.
namespace zone4art {

constexpr int kW = 200, kH = 200;
// Rows of the picture above the room's top and columns beyond each side, as for the first zone.
constexpr int kMargin = 160;
constexpr int kSide = 4;

// Which room units the walls of one layer of the map cover (kW × kH, row by row, 1 = wall).
std::vector<std::uint8_t> wallCells(const levels::LevelMap& map, const std::string& layer);
// Those cells as one collision shape with its origin at the room origin (null when empty).
std::shared_ptr<const MaskBits> wallShape(const std::vector<std::uint8_t>& cells);
// kW + 2·kSide units wide, kH + 2·kMargin tall; room x = column − kSide, room y = row − kMargin.
Image sandstone(const std::vector<std::uint8_t>& cells, bool night);
// The dunes alone, kW wide and as tall as the hole's picture, repeating to either side.
const Image& dunes(bool night);

}  // namespace zone4art
}  // namespace wp
