#pragma once
#include <cstdint>
#include <vector>

namespace wp {

// A colour as 0xAARRGGBB (straight alpha).
using Rgba = std::uint32_t;

constexpr Rgba rgba(int r, int g, int b, int a = 255) {
    return (Rgba(a & 255) << 24) | (Rgba(r & 255) << 16) | (Rgba(g & 255) << 8) | Rgba(b & 255);
}
constexpr int alphaOf(Rgba c) { return int(c >> 24); }
constexpr int redOf(Rgba c) { return int((c >> 16) & 255); }
constexpr int greenOf(Rgba c) { return int((c >> 8) & 255); }
constexpr int blueOf(Rgba c) { return int(c & 255); }

// A grid of pixels, row by row from the top left.
struct Image {
    int w = 0;
    int h = 0;
    std::vector<Rgba> px;

    Image() = default;
    Image(int width, int height, Rgba fill = 0)
        : w(width), h(height), px(std::size_t(width) * height, fill) {}
    Rgba at(int x, int y) const { return px[std::size_t(y) * w + x]; }
    Rgba& at(int x, int y) { return px[std::size_t(y) * w + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

}  // namespace wp
