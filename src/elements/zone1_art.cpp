#include "elements/zone1_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/course.h"
#include "elements/walls.h"
#include "platform/draw/canvas.h"
#include "platform/game.h"
#include "platform/levels/room_builder.h"

namespace wp {
namespace zone1art {

namespace {

constexpr Rgba kWhite = rgba(0xFF, 0xFF, 0x9B);
constexpr Rgba kLite = rgba(0x78, 0xFF, 0x66);
constexpr Rgba kGrey = rgba(0x07, 0xB7, 0x41);
constexpr Rgba kBlack = rgba(0x03, 0x86, 0x72);
constexpr int kW = 200, kH = 200;
constexpr int kLookBlossom = 5;  // the hedge look that flowers

// A fixed scatter: the same hole always gets the same leaves and flowers.
std::uint32_t hash(int x, int y, int salt) {
    std::uint32_t h =
        std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Which hedge covers each room unit: 0 none, 1 a hedge, 2 a blossoming hedge.
std::vector<std::uint8_t> hedges(const levels::LevelMap& map) {
    std::vector<std::uint8_t> cell(std::size_t(kW * kH), 0);
    for (const levels::PlacedShape& s : levels::shapesOnLayer(map, "walls")) {
        if (s.object->kind != "walls" && s.object->kind != "wall0" && !s.object->isArt()) continue;
        const levels::MapProperty* look = s.object->property("frame");
        std::uint8_t v = look && look->value.is_number() && look->value.get<double>() == kLookBlossom ? 2 : 1;
        PlacedMask pm = s.placed();
        PlacedMask::Box b = pm.bbox();
        for (int y = std::max(0, int(b.top)); y < std::min(kH, int(b.bottom) + 1); ++y)
            for (int x = std::max(0, int(b.left)); x < std::min(kW, int(b.right) + 1); ++x)
                if (pm.containsPoint(x + 0.5, y + 0.5))
                    cell[std::size_t(y * kW + x)] = std::max(cell[std::size_t(y * kW + x)], v);
    }
    return cell;
}

// A hedge along a side of the room runs on one unit past it, where it ends in its outline and
// casts its shadow on the rough that the view shows beyond.
bool at(const std::vector<std::uint8_t>& c, int x, int y) {
    if (x < -1 || x > kW) return false;
    if (y < 0 || y >= kH) return false;
    x = std::clamp(x, 0, kW - 1);
    return c[std::size_t(y * kW + x)] != 0;
}

// The rough: tufts of dark grass over the field's own green, 200 units wide and repeating
// without a seam to either side (a tuft at one edge goes on at the other).
Image makeRough() {
    Image img(kW, kH + 2 * kMargin, kGrey);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < kW; ++x) {
            std::uint32_t h = hash(x, y, 1);
            if (h % 97 == 0 && y + 1 < img.h) {
                img.at(x, y) = kBlack;
                img.at((x + kW - 1) % kW, y + 1) = kBlack;
                img.at((x + 1) % kW, y + 1) = kBlack;
            }
        }
    return img;
}

}  // namespace

const Image& rough() {
    static const Image tile = makeRough();
    return tile;
}

Image green(const levels::LevelMap& map) {
    std::vector<std::uint8_t> c = hedges(map);
    const Image& r = rough();
    Image img(kW + 2 * kSide, r.h);
    // Room x is column − kSide; the columns beyond the room take the rough from its far side.
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) img.at(x, y) = r.at((x - kSide + kW) % kW, y);
    auto px = [&](int x, int y) -> Rgba& { return img.at(x + kSide, y + kMargin); };
    // The green: mown in broad bands, with a fleck of longer grass here and there.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Rgba& p = px(x, y);
            p = kLite;
            bool band = ((x + y + 400) / 24) % 2 == 0;
            std::uint32_t h = hash(x, y, 2);
            if (band ? (x % 4 == 0 && y % 4 == 2) : h % 89 == 0) p = kGrey;
        }
    // Shadows first (3 units to the lower right), then the hedges over them.
    for (int y = 0; y < kH; ++y)
        for (int x = -kSide; x < kW + kSide; ++x)
            if (!at(c, x, y) &&
                (at(c, x - 3, y - 3) || at(c, x - 2, y - 3) || at(c, x - 3, y - 2) || at(c, x, y - 3) ||
                 at(c, x - 3, y) || at(c, x - 1, y - 3) || at(c, x - 3, y - 1) || at(c, x - 2, y - 2) ||
                 at(c, x - 1, y - 1) || at(c, x - 2, y - 1) || at(c, x - 1, y - 2)))
                px(x, y) = kBlack;
    for (int y = 0; y < kH; ++y)
        for (int x = -kSide; x < kW + kSide; ++x) {
            if (!at(c, x, y)) continue;
            Rgba& p = px(x, y);
            bool edge = !at(c, x - 1, y) || !at(c, x + 1, y) || !at(c, x, y - 1) || !at(c, x, y + 1);
            bool lit = !at(c, x - 2, y) || !at(c, x, y - 2);  // light from the upper left
            std::uint32_t h = hash(x, y, 3);
            if (edge)
                p = kBlack;
            else if (lit)
                p = kLite;
            else if (h % 9 == 0 || hash(x - 1, y, 3) % 9 == 0)
                p = kLite;  // leaves catching the sun
            else if (h % 31 == 0)
                p = kBlack;  // a gap between them
            else
                p = kGrey;
        }
    return img;
}

Image overlay(const levels::LevelMap& map) {
    std::vector<std::uint8_t> c = hedges(map);
    Image img(kW, kH, 0);
    auto inside = [&](int x, int y, int r) {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (!at(c, x + dx, y + dy) || x + dx < 0 || x + dx >= kW) return false;
        return true;
    };
    for (int y = 2; y < kH - 2; ++y)
        for (int x = 2; x < kW - 2; ++x) {
            std::uint8_t v = c[std::size_t(y * kW + x)];
            if (!v || !inside(x, y, 3)) continue;
            std::uint32_t h = hash(x, y, 4);
            if (h % (v == 2 ? 110u : 260u) != 0) continue;
            // A blossom: four petals round a lite heart, outlined where it meets the leaves.
            const int petal[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
            for (auto& d : petal) img.at(x + d[0], y + d[1]) = kWhite;
            img.at(x, y) = (h >> 8) % 3 == 0 ? kWhite : kLite;
            img.at(x + 1, y + 2) = kBlack;
            img.at(x + 2, y + 1) = kBlack;
        }
    return img;
}

}  // namespace zone1art

// ---------------------------------------------------------------- the walls' picture

void zone1art::layWalls(Walls& w) { layRoomPicture(w, 1, zone1art::green); }

void zone1art::drawWalls(const Walls& w) { drawRoomPicture(w, rough(), kSide, kMargin); }

}  // namespace wp
