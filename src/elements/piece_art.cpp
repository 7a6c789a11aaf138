/*
 * Provides drawing helpers for the pieces: zone colours, flat silhouettes and sprites computed in
 * code. For computed art, `slices` cuts a cube model into one frame per level, `footprint` merges
 * such frames into a collision mask and `sprite` wraps them for drawing. Give all three the same
 * origin, or picture and mask won't line up.
 */
#include "elements/piece_art.h"

#include <cmath>

#include "core/course.h"
#include "platform/draw/canvas.h"
#include "platform/game.h"

namespace wp {

int pieceZone(const Game& g) {
    int zone = zoneOf(g.room());
    return zone >= 1 && zone <= 4 ? zone : 1;
}

Rgba groundShadow(int zone) {
    switch (zone) {
        case 2:
            return 0xFF0B73F4u;
        case 3:
            return 0xFF00E82Cu;
        case 4:
            return 0xFFFF984Du;
        default:
            return 0xFF56E002u;
    }
}

void drawFlash(Canvas& c, const Sprite& s, double frame, double x, double y, double xscale, double yscale,
               double angle) {
    static const int around[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& o : around)
        c.drawSilhouette(s, frame, x + o[0], y + o[1], xscale, yscale, angle, kWhite);
    // The four shifted copies leave the middle of a lone pixel empty; this one fills it.
    c.drawSilhouette(s, frame, x, y, xscale, yscale, angle, kWhite);
}

void drawPartFlat(Canvas& c, const Sprite& s, double frame, int left, int top, int width, int height,
                  double x, double y, Rgba colour) {
    if (s.frames.empty() || width <= 0 || height <= 0) return;
    const Image& src = s.frame(frame);
    Image band(width, height);
    // Alpha comes from the source and the lower 24 bits from `colour`, whose own alpha is dropped:
    // alpha 0x80 with 0xFF56E002 gives 0x8056E002.
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            if (src.inside(left + i, top + j))
                band.at(i, j) = (Rgba(alphaOf(src.at(left + i, top + j))) << 24) | (colour & 0xFFFFFFu);
    c.drawImage(band, x, y);
}

namespace art {

Image blank(int w, int h) { return Image(w, h, 0); }

void put(Image& img, int x, int y, Rgba colour) {
    if (img.inside(x, y)) img.at(x, y) = colour;
}

void outline(Image& img, Rgba colour) {
    // Neighbours are tested on a copy. In `img` itself each new edge pixel would count as opaque,
    // and the outline would spread on to the right and down.
    Image src = img;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            if (alphaOf(src.at(x, y)) != 0) continue;
            bool edge = false;
            static const int n[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            for (const auto& d : n)
                edge = edge || (src.inside(x + d[0], y + d[1]) && alphaOf(src.at(x + d[0], y + d[1])) != 0);
            if (edge) img.at(x, y) = colour;
        }
}

std::vector<Image> slices(int w, int h, int ox, int oy, int levels, int (*material)(int x, int y, int z),
                          const Material* materials, Rgba outline) {
    std::vector<Image> frames;
    for (int z = 0; z < levels; ++z) {
        Image img = blank(w, h);
        // Anything outside the model reads as 0, so cubes on the frame's border and on the top
        // level count as exposed.
        auto at = [&](int i, int j, int k) {
            return i < 0 || j < 0 || i >= w || j >= h || k < 0 || k >= levels ? 0
                                                                              : material(i - ox, j - oy, k);
        };
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                int m = at(i, j, z);
                if (m == 0) continue;
                const Material& mat = materials[m - 1];
                // In a solid 3 × 3 × 2 block the lower level gets outlined corners, `end` colour
                // left and right, and `side` colour elsewhere, its hidden middle included. The
                // upper level is outline all round one `top` pixel.
                bool end = !at(i - 1, j, z) || !at(i + 1, j, z);
                bool side = !at(i, j - 1, z) || !at(i, j + 1, z);
                bool top = !at(i, j, z + 1);
                img.at(i, j) = (end && side) || (top && (end || side)) ? outline
                               : top                                   ? mat.top
                               : end                                   ? mat.end
                                                                       : mat.side;
            }
        frames.push_back(std::move(img));
    }
    return frames;
}

std::shared_ptr<const MaskBits> footprint(const std::vector<Image>& frames, int ox, int oy) {
    if (frames.empty()) return nullptr;
    Image all(frames[0].w, frames[0].h);
    // Pixels are matched by flat index, so the frames must share one size to line up.
    for (const Image& f : frames)
        for (std::size_t i = 0; i < f.px.size() && i < all.px.size(); ++i)
            if (alphaOf(f.px[i]) != 0) all.px[i] = 0xFFFFFFFFu;
    return MaskBits::fromImage(all, ox, oy);
}

Sprite sprite(const std::string& name, int xorig, int yorig, std::vector<Image> frames) {
    Sprite s;
    s.name = name;
    s.xorig = xorig;
    s.yorig = yorig;
    s.frames = std::move(frames);
    return s;
}

}  // namespace art

}  // namespace wp
