#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/image.h"
#include "platform/draw/sprite.h"
#include "platform/mask.h"

namespace wp {

class Canvas;
class Game;

// The zone a room's pieces are drawn for: 1 to 4 (1 outside the zones).
int pieceZone(const Game& g);
// The flat colour shadows are cast in on a zone's fairway.
Rgba groundShadow(int zone);

// The white flash of a hit piece: its shape in flat white with a 1-unit white outline.
void drawFlash(Canvas& c, const Sprite& s, double frame, double x, double y, double xscale = 1,
               double yscale = 1, double angle = 0);
// A part of a sprite frame (its top left corner at x, y) in one flat colour.
void drawPartFlat(Canvas& c, const Sprite& s, double frame, int left, int top, int width, int height,
                  double x, double y, Rgba colour);

// Computed art.
namespace art {
// A blank frame.
Image blank(int w, int h);
// Paints `colour` around every opaque pixel where the frame is clear (4-neighbour), so a
// shape drawn without edges gets the style's 1-unit outline.
void outline(Image& img, Rgba colour);
// Sets a pixel when it lies inside the frame.
void put(Image& img, int x, int y, Rgba colour);
// A model built of unit cubes, cut into one frame per level from the ground up, for pieces drawn
// as stacked slices. `material(x, y, z)` names the cube at a point of the model (0: none; x and y
// from the frame's origin, x along the piece, y across it). A material colours the tops of its
// columns, its sides (the faces across the piece, which stack up into what the eye sees of it) and
// its ends; where a side meets an end, and round the edge of every top, the model gets its dark
// outline.
struct Material {
    Rgba side, top, end;
};
std::vector<Image> slices(int w, int h, int ox, int oy, int levels, int (*material)(int x, int y, int z),
                          const Material* materials, Rgba outline);
// The opaque pixels of every frame together, as one collision shape about the origin.
std::shared_ptr<const MaskBits> footprint(const std::vector<Image>& frames, int ox, int oy);
// A sprite of the given frames and origin.
Sprite sprite(const std::string& name, int xorig, int yorig, std::vector<Image> frames);
}  // namespace art

}  // namespace wp
