#include "elements/zone4_art.h"

#include <algorithm>
#include <cstdlib>

#include "platform/levels/room_builder.h"

namespace wp {
namespace zone4art {

namespace {

struct Look {
    Rgba floor, ripple, grain;           // the sand
    Rgba face, mortar, outline, shadow;  // the sandstone and what it throws on the sand
    Rgba dune, duneLine;                 // beyond the playfield
};

// By day in the zone's colours (white, lite, grey, black and the plates' orange); by night in the
// night palette's.
constexpr Look kDay{rgba(0xFF, 0xC7, 0x50), rgba(0xF2, 0xB2, 0x43), rgba(0xFF, 0xF7, 0xC5),
                    rgba(0xFF, 0xF7, 0xC5), rgba(0xFF, 0xC7, 0x50), rgba(0xA8, 0x0D, 0x21),
                    rgba(0xFF, 0x98, 0x4D), rgba(0xFF, 0x98, 0x4D), rgba(0xED, 0x40, 0x29)};
constexpr Look kNight{rgba(0x50, 0x16, 0x1A), rgba(0x3E, 0x10, 0x15), rgba(0x6B, 0x2A, 0x24),
                      rgba(0xF0, 0xB7, 0x51), rgba(0xB8, 0x80, 0x3A), rgba(0x17, 0x05, 0x0D),
                      rgba(0x2A, 0x0A, 0x0F), rgba(0x2A, 0x0A, 0x0F), rgba(0x17, 0x05, 0x0D)};

// A sandstone course is 6 units high; its blocks are 10 long, every other course shifted by 5.
constexpr int kCourse = 6, kBlock = 10;

// A fixed scatter: the same hole always gets the same grains.
std::uint32_t hash(int x, int y, int salt) {
    std::uint32_t h =
        std::uint32_t(x) * 2654435761u + std::uint32_t(y) * 2246822519u + std::uint32_t(salt) * 3266489917u;
    h = (h ^ (h >> 15)) * 2246822519u;
    return h ^ (h >> 13);
}

// Wind ripples: gentle zigzag lines across the sand, 14 units apart.
bool ripple(int x, int y) {
    int zig = std::abs(((x % 24) + 24) % 24 - 12) / 3;
    return ((y * 2 + zig) % 14 + 14) % 14 == 0;
}

// A wall along a side of the room runs on one unit past it, as in the first zone.
bool at(const std::vector<std::uint8_t>& c, int x, int y) {
    if (x < -1 || x > kW || y < 0 || y >= kH) return false;
    x = std::clamp(x, 0, kW - 1);
    return c[std::size_t(y * kW + x)] != 0;
}

Image makeDunes(const Look& l) {
    Image img(kW, kH + 2 * kMargin, l.dune);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < kW; ++x)
            if (ripple(x, y + 7) && (x + y) % 3 != 0) img.at(x, y) = l.duneLine;
    return img;
}

}  // namespace

std::vector<std::uint8_t> wallCells(const levels::LevelMap& map, const std::string& layer) {
    std::vector<std::uint8_t> cell(std::size_t(kW * kH), 0);
    for (const levels::PlacedShape& s : levels::shapesOnLayer(map, layer)) {
        if (s.object->kind != "walls" && s.object->kind != "wall0" && !s.object->isArt()) continue;
        PlacedMask pm = s.placed();
        PlacedMask::Box b = pm.bbox();
        for (int y = std::max(0, int(b.top)); y < std::min(kH, int(b.bottom) + 1); ++y)
            for (int x = std::max(0, int(b.left)); x < std::min(kW, int(b.right) + 1); ++x)
                if (pm.containsPoint(x + 0.5, y + 0.5)) cell[std::size_t(y * kW + x)] = 1;
    }
    return cell;
}

std::shared_ptr<const MaskBits> wallShape(const std::vector<std::uint8_t>& cells) {
    if (std::none_of(cells.begin(), cells.end(), [](std::uint8_t v) { return v != 0; })) return nullptr;
    Image img(kW, kH, 0);
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i]) img.px[i] = 0xFFFFFFFFu;
    return MaskBits::fromImage(img, 0, 0);
}

const Image& dunes(bool night) {
    static const Image day = makeDunes(kDay), dark = makeDunes(kNight);
    return night ? dark : day;
}

Image sandstone(const std::vector<std::uint8_t>& c, bool night) {
    const Look& l = night ? kNight : kDay;
    const Image& beyond = dunes(night);
    Image img(kW + 2 * kSide, beyond.h);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) img.at(x, y) = beyond.at((x - kSide + kW) % kW, y);
    auto px = [&](int x, int y) -> Rgba& { return img.at(x + kSide, y + kMargin); };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            px(x, y) = ripple(x, y) ? l.ripple : hash(x, y, 1) % 53 == 0 ? l.grain : l.floor;
    // Shadows first, 3 units to the lower right, then the walls over them.
    auto shaded = [&](int x, int y) {
        for (int dy = 0; dy <= 3; ++dy)
            for (int dx = 0; dx <= 3; ++dx)
                if ((dx || dy) && at(c, x - dx, y - dy)) return true;
        return false;
    };
    for (int y = 0; y < kH; ++y)
        for (int x = -kSide; x < kW + kSide; ++x)
            if (!at(c, x, y) && shaded(x, y)) px(x, y) = l.shadow;
    for (int y = 0; y < kH; ++y)
        for (int x = -kSide; x < kW + kSide; ++x) {
            if (!at(c, x, y)) continue;
            bool edge = !at(c, x - 1, y) || !at(c, x + 1, y) || !at(c, x, y - 1) || !at(c, x, y + 1);
            int course = y / kCourse;
            bool bed = y % kCourse == kCourse - 1;
            bool joint = ((x + (course % 2) * (kBlock / 2)) % kBlock + kBlock) % kBlock == 0;
            Rgba& p = px(x, y);
            if (edge)
                p = l.outline;
            else if (bed || joint || hash(x, y, 2) % 29 == 0)
                p = l.mortar;  // the joints, and a pit worn in the stone here and there
            else
                p = l.face;
        }
    return img;
}

}  // namespace zone4art
}  // namespace wp
