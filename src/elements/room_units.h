#pragma once
#include <algorithm>

#include "platform/mask.h"

namespace wp {

// Calls fn(x, y) for every unit of a hole's 200 × 200 room whose centre a placed mask covers:
// how whole-hole pictures learn what a piece's shape lies over.
template <class F>
void forEachCoveredUnit(const PlacedMask& pm, F&& fn) {
    if (!pm.mask) return;
    constexpr int kW = 200, kH = 200;
    PlacedMask::Box b = pm.bbox();
    for (int y = std::max(0, int(b.top)); y < std::min(kH, int(b.bottom) + 1); ++y)
        for (int x = std::max(0, int(b.left)); x < std::min(kW, int(b.right) + 1); ++x)
            if (pm.containsPoint(x + 0.5, y + 0.5)) fn(x, y);
}

}  // namespace wp
