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
    // The middle rows carry a sign that must be seen whole (a belt's arrows): as many whole
    // repeats of the middle as fit, centred, the spare rows plain (the middle's first row); one
    // sign centred where a whole repeat does not fit; and on a piece too thin even for that, the
    // caps shrink to their outline rows and the sign's rows are sampled into the space left.
    bool wholeSign = false;
};

// With AreaLook::wholeSign: the tile row shown at row k of a run of `run` rows across a piece,
// for a tile of tileH rows whose sign is the rows signFirst … signFirst + signRows − 1.
int wholeSignRow(int k, int run, int tileH, int capTop, int capBottom, int signFirst, int signRows);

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
    bool wholeSign_ = false;
    std::map<int, Image> frames_;
};

}  // namespace wp
