/*
 * Picks a sprite's frame from a fractional index and precomputes the bit rows that inkOf hands
 * out.
 */
#include "platform/draw/sprite.h"

#include <cmath>

namespace wp {

const Image& Sprite::frame(double index) const {
    static const Image empty;
    if (frames.empty()) return empty;
    long n = long(frames.size());
    if (index >= 0 && index < double(n)) return frames[std::size_t(index)];  // truncation is floor here
    // With 4 frames, 5.7 gives 5 % 4 = 1; -0.5 floors to -1, whose remainder stays negative, so
    // adding 4 gives frame 3.
    long i = long(std::floor(index)) % n;
    if (i < 0) i += n;
    return frames[std::size_t(i)];
}

void Sprite::findInk() {
    ink.assign(frames.size(), FrameInk{});
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Image& f = frames[i];
        // A row must fit one 64-bit word. Skipped frames keep a null px, which makes inkOf return
        // null.
        if (f.w <= 0 || f.w > 64 || f.h <= 0) continue;
        FrameInk& k = ink[i];
        k.px = f.px.data();
        k.white.resize(std::size_t(f.h));
        k.opaque.resize(std::size_t(f.h));
        bool whiteOnly = true, opaqueOnly = true;
        for (int y = 0; y < f.h; ++y) {
            std::uint64_t w = 0, o = 0;
            for (int x = 0; x < f.w; ++x) {
                const Rgba p = f.at(x, y);
                const bool white = p == 0xFFFFFFFFu, opaque = (p >> 24) == 255, clear = (p >> 24) == 0;
                // Clear pixels spoil neither flag; a translucent one clears both, and an opaque
                // coloured one clears only whiteOnly.
                whiteOnly &= white || clear;
                opaqueOnly &= opaque || clear;
                w |= std::uint64_t(white) << x;
                o |= std::uint64_t(opaque) << x;
            }
            k.white[std::size_t(y)] = w;
            k.opaque[std::size_t(y)] = o;
        }
        k.whiteOnly = whiteOnly;
        k.opaqueOnly = opaqueOnly;
    }
}

}  // namespace wp
