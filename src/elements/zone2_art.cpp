#include "elements/zone2_art.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/controller.h"
#include "core/course.h"
#include "elements/walls.h"
#include "platform/game.h"
#include "platform/levels/room_builder.h"

namespace wp {
namespace zone2art {

namespace {

constexpr int kW = 200, kH = 200;
constexpr int kTile = 20;             // the floor's tiles
constexpr std::int16_t kPlain = 100;  // a wall without a look
constexpr std::int16_t kGlass = 200;  // an invisible wall: a pane of glass

const Palette& pal() { return zonePalette(2); }

// A fixed scatter: the same hole always gets the same lamps.
std::uint32_t hash(int x, int y, int salt) {
    std::uint32_t h =
        std::uint32_t(x) * 2654435761u + std::uint32_t(y) * 2246822519u + std::uint32_t(salt) * 3266489917u;
    h = (h ^ (h >> 15)) * 2246822519u;
    return h ^ (h >> 13);
}

// What covers each room unit: 0 floor, a look + 1 for a wall, kPlain, or kGlass.
std::vector<std::int16_t> fittings(const levels::LevelMap& map) {
    std::vector<std::int16_t> cell(std::size_t(kW * kH), 0);
    for (const levels::PlacedShape& s : levels::shapesOnLayer(map, "walls")) {
        if (s.object->kind != "walls" && !s.object->isArt()) continue;
        std::int16_t v = kPlain;
        if (const levels::MapProperty* look = s.object->property("frame"); look && look->value.is_number())
            v = std::int16_t(std::clamp(int(look->value.get<double>()), 0, 50) + 1);
        if (const levels::MapProperty* vis = s.object->property("visible");
            vis && vis->value.is_boolean() && !vis->value.get<bool>())
            v = kGlass;
        PlacedMask pm = s.placed();
        PlacedMask::Box b = pm.bbox();
        for (int y = std::max(0, int(b.top)); y < std::min(kH, int(b.bottom) + 1); ++y)
            for (int x = std::max(0, int(b.left)); x < std::min(kW, int(b.right) + 1); ++x)
                if (pm.containsPoint(x + 0.5, y + 0.5)) cell[std::size_t(y * kW + x)] = v;
    }
    return cell;
}

// A wall along a side of the room runs on past it, into the columns the view shows beside it.
std::int16_t at(const std::vector<std::int16_t>& c, int x, int y) {
    if (x < -kSide || x >= kW + kSide || y < 0 || y >= kH) return 0;
    return c[std::size_t(y * kW + std::clamp(x, 0, kW - 1))];
}
bool solid(const std::vector<std::int16_t>& c, int x, int y) {
    std::int16_t v = at(c, x, y);
    return v != 0 && v != kGlass;
}

// The floor's tiles: a dotted seam round each, every other tile flecked with light.
Rgba floorAt(int x, int y) {
    int tx = (x + 400) % kTile, ty = (y + 400) % kTile;
    if ((tx == 0 && y % 2 == 0) || (ty == 0 && x % 2 == 0)) return pal().grey;
    bool odd = (((x + 400) / kTile + (y + 400) / kTile) % 2) != 0;
    if (odd && tx % 4 == 2 && ty % 4 == 2) return pal().white;
    return pal().lite;
}

// The face of a wall of look `v` at a unit inside it (not on its outline or lit edge).
Rgba face(std::int16_t v, int x, int y) {
    const Palette& p = pal();
    int ux = x + 400, uy = y + 400;
    switch (v - 1) {
        case kHazard:
            return ((ux + uy) / 3) % 2 ? p.white : p.black;
        case kPipes: {
            if (ux % 30 == 0) return p.black;  // a flange
            if (ux % 30 == 1) return p.lite;
            const Rgba rows[6] = {p.black, p.white, p.lite, p.grey, p.grey, p.black};
            return rows[uy % 6];
        }
        case kTiles:
            return (ux % 5 == 0 || uy % 5 == 0) ? p.grey : p.white;
        case kConsole: {
            int sx = ux % 14, sy = uy % 10;
            if (sx < 2 || sx > 11 || sy < 2 || sy > 7) return p.black;
            // A trace across each screen.
            return sy == 3 + int(hash(ux / 2, uy / 10, 5) % 3) ? p.white : p.lite;
        }
        case kVent:
            return (uy % 3 == 0 && ux % 16 > 1) ? p.black : p.grey;
        case kDark:
            if (ux % 16 == 0) return p.grey;
            return (ux % 16 == 8 && uy % 8 == 3) ? p.lite : p.black;
        case kCabinet:
            if (uy % 7 == 0) return p.grey;
            return (ux % 16 >= 7 && ux % 16 <= 9 && uy % 7 == 3) ? p.grey : p.white;
        default:  // steel panels with their seams and rivets
            if (ux % 24 == 0) return p.black;
            if (ux % 12 == 6 && uy % 12 == 6) return p.white;
            return p.grey;
    }
}

// Beyond the playfield the lab lies unlit: the same tiles, dark.
Image makeBeyond() {
    Image img(kW, kH + 2 * kMargin, pal().black);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < kW; ++x) {
            int tx = x % kTile, ty = y % kTile;
            if ((tx == 0 && y % 4 == 0) || (ty == 0 && x % 4 == 0)) img.at(x, y) = pal().grey;
        }
    return img;
}

}  // namespace

const Image& beyond() {
    static const Image tile = makeBeyond();
    return tile;
}

Image lab(const levels::LevelMap& map) {
    std::vector<std::int16_t> c = fittings(map);
    const Image& dark = beyond();
    Image img(kW + 2 * kSide, dark.h);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) img.at(x, y) = dark.at((x - kSide + kW) % kW, y);
    auto px = [&](int x, int y) -> Rgba& { return img.at(x + kSide, y + kMargin); };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) px(x, y) = floorAt(x, y);
    // Shadows first (3 units to the lower right), then the walls and the glass over them.
    for (int y = 0; y < kH; ++y)
        for (int x = -kSide; x < kW + kSide; ++x) {
            if (at(c, x, y)) continue;
            bool shade = false;
            for (int dy = 0; dy <= 3 && !shade; ++dy)
                for (int dx = 0; dx <= 3 && !shade; ++dx)
                    shade = (dx || dy) && (dx + dy >= 2 || dx == dy) && solid(c, x - dx, y - dy);
            if (shade) px(x, y) = pal().black;
        }
    for (int y = 0; y < kH; ++y)
        for (int x = -kSide; x < kW + kSide; ++x) {
            std::int16_t v = at(c, x, y);
            if (!v) continue;
            auto same = [&](int ax, int ay) { return at(c, ax, ay) == v; };
            bool edge = !same(x - 1, y) || !same(x + 1, y) || !same(x, y - 1) || !same(x, y + 1);
            Rgba& p = px(x, y);
            if (v == kGlass) {
                // The pane: a bright rim, the floor seen through it, streaks of reflected light.
                int d = (x - y + 400) % 12;
                p = edge ? pal().white : (d == 0 || d == 1 || d == 4) ? pal().white : floorAt(x, y);
                continue;
            }
            bool outer =
                !solid(c, x - 1, y) || !solid(c, x + 1, y) || !solid(c, x, y - 1) || !solid(c, x, y + 1);
            bool lit = !solid(c, x - 2, y) || !solid(c, x, y - 2);  // light from the upper left
            if (outer)
                p = pal().black;
            else if (edge)
                p = pal().black;  // where two fittings meet
            else if (lit)
                p = v - 1 == kTiles || v - 1 == kCabinet ? pal().white : pal().lite;
            else if (v == kPlain && (((x + 400) % 24 == 12 && solid(c, x - 4, y) && solid(c, x + 4, y)) ||
                                     ((y + 400) % 24 == 0 && solid(c, x, y - 4) && solid(c, x, y + 4))))
                p = pal().black;  // the seams of a broad block of panels
            else
                p = face(v, x, y);
        }
    return img;
}

Image overlay(const levels::LevelMap& map) {
    std::vector<std::int16_t> c = fittings(map);
    Image img(kW, kH, 0);
    auto inside = [&](int x, int y, int r, std::int16_t v) {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (x + dx < 0 || x + dx >= kW || at(c, x + dx, y + dy) != v) return false;
        return true;
    };
    const Palette& p = pal();
    for (int y = 3; y < kH - 3; ++y)
        for (int x = 3; x < kW - 3; ++x) {
            std::int16_t v = c[std::size_t(y * kW + x)];
            if (!v) continue;
            std::uint32_t h = hash(x, y, 7);
            if (v == kGlass) {
                // A glint on the pane: a short bright stroke across the streaks.
                if (h % 90 == 0 && inside(x, y, 2, v))
                    for (int k = -1; k <= 1; ++k) img.at(x + k, y + k) = p.white;
                continue;
            }
            bool lamps = v - 1 == kLamps;
            if (v - 1 == kTiles || v - 1 == kCabinet || v - 1 == kHazard) continue;
            if (h % (lamps ? 70u : 420u) != 0 || !inside(x, y, 3, v)) continue;
            // A status lamp: a lit square with its glow, outlined where it meets the panel.
            img.at(x, y) = p.white;
            img.at(x + 1, y) = (h >> 9) % 2 ? p.white : p.lite;
            img.at(x, y + 1) = p.lite;
            img.at(x + 1, y + 1) = p.lite;
            img.at(x + 2, y + 1) = p.black;
            img.at(x + 1, y + 2) = p.black;
            img.at(x + 2, y + 2) = p.black;
        }
    return img;
}

}  // namespace zone2art

void zone2art::layWalls(Walls& w) { layRoomPicture(w, 2, zone2art::lab); }

void zone2art::drawWalls(const Walls& w) { drawRoomPicture(w, beyond(), kSide, kMargin); }

}  // namespace wp
