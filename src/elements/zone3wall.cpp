#include "elements/zone3wall.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "elements/room_units.h"
#include "elements/walls.h"
#include "platform/draw/canvas.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Zone3wall);

namespace {

constexpr int kW = 200, kH = 200;
constexpr double kUnderAll = 1000;  // under every floor piece and the water
constexpr Rgba kTurf = rgba(0x3C, 0xE6, 0x5A), kTurfBand = rgba(0x30, 0xD6, 0x50),
               kShade = rgba(0x00, 0xA8, 0x3C);
constexpr Rgba kStone = rgba(0x9C, 0xB4, 0xE6), kStoneLit = rgba(0xF0, 0xFF, 0xE1),
               kStoneDark = rgba(0x5A, 0x6E, 0xD2), kSeam = rgba(0x2A, 0x1C, 0xE3);

std::uint32_t hash(int x, int y) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// The pebble a room unit belongs to: rows of 6 × 4 stones, every other row shifted half a stone,
// each nudged by a fixed scatter so the bank does not look laid by hand.
int pebbleOf(int x, int y) {
    int row = y / 4;
    int col = (x + (row % 2) * 3 + int(hash(row, 7) % 3)) / 6;
    return row * 1000 + col;
}

}  // namespace

void Zone3wall::create() {
    depth = kUnderAll;
    frame_speed = 0;
}

void Zone3wall::roomStart() {
    picture_.reset();
    Game& game = *g;
    if (!game.options().pixels) return;
    std::vector<std::uint8_t> wall(std::size_t(kW * kH), 0);
    game.each<Walls>([&](Walls* w) {
        if (!w->shape) return;  // gates and pieces with art of their own
        forEachCoveredUnit(w->placedMask(), [&](int x, int y) { wall[std::size_t(y * kW + x)] = 1; });
    });
    auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kW && y < kH && wall[std::size_t(y * kW + x)];
    };
    auto img = std::make_shared<Image>(kW, kH, kTurf);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Rgba& p = img->at(x, y);
            if (!at(x, y)) {
                bool band = ((x - y + 400) / 20) % 2 == 0;
                p = band ? kTurf : kTurfBand;
                if (hash(x, y) % 53 == 0) p = kTurfBand;
                bool shadow = false;
                for (int d = 1; d <= 3 && !shadow; ++d)
                    shadow = at(x - d, y - d) || at(x, y - d) || at(x - d, y);
                if (shadow) p = kShade;
                continue;
            }
            int me = pebbleOf(x, y);
            bool edge = !at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1);
            bool seamRight = pebbleOf(x + 1, y) != me, seamBelow = pebbleOf(x, y + 1) != me;
            bool left = pebbleOf(x - 1, y) != me, up = pebbleOf(x, y - 1) != me;
            bool litSide = left || up;
            // Rounded stones: their corners are the seams' too.
            bool corner = (left || seamRight) && (up || seamBelow);
            if (edge || seamRight || seamBelow || corner)
                p = kSeam;
            else if (litSide)
                p = kStoneLit;
            else
                p = hash(me, 3) % 4 == 0 ? kStoneDark : kStone;
        }
    picture_ = img;
}

void Zone3wall::draw() const {
    if (picture_) g->canvas().drawImage(*picture_, 0, 0);
}

}  // namespace wp
