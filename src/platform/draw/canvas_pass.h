#pragma once
// The calls of a deferred drawing pass (see Canvas::beginPass), kept to be compared with the last
// pass's and drawn at its end. Only the canvas uses this.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/canvas.h"

namespace wp {

// One drawing call as the canvas was asked it, with the canvas's offset and blend of the moment.
// `what` is the sprite or font drawn: those never change once loaded, so the same pointer and
// the same numbers draw the same pixels.
struct DrawCall {
    enum class Kind : std::uint8_t { Sprite, SpritePart, Silhouette, FillRect, FillCircle, Line, Text };
    Kind kind = Kind::Sprite;
    Blend blend = Blend::Normal;
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Top;
    double ox = 0, oy = 0;
    const void* what = nullptr;
    // The call's numbers, in the order of its parameters (a rectangle's corners, a line's ends and
    // width, a circle's centre and radius in x, y, x2).
    double frame = 0, x = 0, y = 0, x2 = 0, y2 = 0, width = 0, xs = 1, ys = 1, angle = 0, alpha = 1;
    int left = 0, top = 0, w = 0, hgt = 0;
    std::string text{};
    Rgba colour = kWhite;

    bool operator==(const DrawCall&) const = default;
};

struct Canvas::Pass {
    bool open = false;    // between beginPass and endPass
    bool direct = false;  // this pass draws as it goes (it met a call it cannot keep)
    bool held = false;    // the image holds the picture of `last`, drawn from a clear to lastClear
    Rgba clearTo = 0, lastClear = 0;
    std::vector<DrawCall> calls, last;
};

}  // namespace wp
