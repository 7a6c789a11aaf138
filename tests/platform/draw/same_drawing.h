#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/draw/canvas.h"

namespace wp {

// Whether two canvases drew the same: the same pixels, and the same spans marked as drawn.
inline testing::AssertionResult sameDrawing(const Image& a, const Canvas& ca, const Image& b,
                                            const Canvas& cb) {
    if (a.w != b.w || a.h != b.h) return testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (a.at(x, y) != b.at(x, y))
                return testing::AssertionFailure()
                       << "pixel " << x << "," << y << ": " << a.at(x, y) << " against " << b.at(x, y);
    for (int y = 0; y < a.h; ++y) {
        int a0 = 0, a1 = 0, b0 = 0, b1 = 0;
        const bool da = ca.dirtySpan(y, a0, a1), db = cb.dirtySpan(y, b0, b1);
        if (da != db || (da && (a0 != b0 || a1 != b1)))
            return testing::AssertionFailure()
                   << "row " << y << " drawn over " << a0 << "…" << a1 << " against " << b0 << "…" << b1;
    }
    return testing::AssertionSuccess();
}

}  // namespace wp
