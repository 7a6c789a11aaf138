#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace wp {

struct Image;

// A collision shape on its own pixel grid: pixel (i, j) covers [i, i+1) x [j, j+1) in mask space.
// The origin is the mask-space point that sits on the owner's position.
struct MaskBits {
    int w = 0;
    int h = 0;
    double xorig = 0;
    double yorig = 0;
    bool solid = false;                      // every pixel set: a rectangle, tested analytically
    std::vector<std::uint8_t> bits;          // row by row, 1 where set (empty when solid)
    int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;  // bounds of the set pixels, [bx0, bx1) x [by0, by1)

    bool empty() const { return bx1 <= bx0 || by1 <= by0; }
    bool test(int i, int j) const {
        if (i < bx0 || j < by0 || i >= bx1 || j >= by1) return false;
        return solid || bits[std::size_t(j) * w + i] != 0;
    }

    static std::shared_ptr<const MaskBits> fromImage(const Image& img, double xorig, double yorig);
    static std::shared_ptr<const MaskBits> rect(int w, int h, double xorig = 0, double yorig = 0);
    // A polygon given in mask space (points relative to the owner's position), filled by pixel centres.
    static std::shared_ptr<const MaskBits> polygon(const std::vector<double>& xy);
};

// A mask placed in the room: position, scale and counter-clockwise rotation (y down).
struct PlacedMask {
    const MaskBits* mask = nullptr;
    double x = 0, y = 0;
    double xscale = 1, yscale = 1;
    double angle = 0;

    struct Box {
        double left, top, right, bottom;  // half-open extents in room units
    };
    Box bbox() const;
    bool axisAligned() const {
        return angle == 0 || angle == 180 || angle == 90 || angle == 270 || angle == -90;
    }
    bool containsPoint(double px, double py) const;
    bool crossesSegment(double x1, double y1, double x2, double y2) const;
    bool overlapsRect(double left, double top, double right, double bottom) const;
    bool overlaps(const PlacedMask& other) const;

    // Room point to mask space.
    void toLocal(double px, double py, double& u, double& v) const;
};

// Euclidean gap between two boxes: 0 when they touch or overlap.
double boxGap(const PlacedMask::Box& a, const PlacedMask::Box& b);

}  // namespace wp
