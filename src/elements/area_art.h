#pragma once
#include <map>

#include "platform/draw/image.h"
#include "platform/mask.h"

namespace wp {

class Instance;
struct Sprite;

// How a floor tile is laid over a piece of any shape and size. The tile's top rows are the
// piece's top edge (row 0 its outline) and its bottom rows the bottom edge; the rows between
// repeat. Where the piece ends to the left or right the tile's outline colour (row 0) is used.
struct AreaLook {
    int capTop = 1;
    int capBottom = 1;
    bool mirror = false;  // the tile runs right to left
};

// The picture of a floor piece (sand, ramp, belt, slide): its tile laid over the piece's own
// mask, in the piece's own frame, drawn at its position and rotation. Each tile frame is laid
// once, the first time it is drawn, and kept while the piece's mask and scale stay the same.
class AreaArt {
public:
    void draw(const Instance& piece, const Sprite& tile, int frame, const AreaLook& look);

private:
    const Image& laid(const MaskBits& m, double sx, double sy, const Sprite& tile, int frame,
                      const AreaLook& look);

    const MaskBits* mask_ = nullptr;
    const Sprite* tile_ = nullptr;
    double sx_ = 0, sy_ = 0;
    bool mirror_ = false;
    std::map<int, Image> frames_;
};

}  // namespace wp
