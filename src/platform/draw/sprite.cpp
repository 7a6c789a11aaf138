#include "platform/draw/sprite.h"

#include <cmath>

namespace wp {

const Image& Sprite::frame(double index) const {
    static const Image empty;
    if (frames.empty()) return empty;
    long n = long(frames.size());
    if (index >= 0 && index < double(n)) return frames[std::size_t(index)];  // truncation is floor here
    long i = long(std::floor(index)) % n;
    if (i < 0) i += n;
    return frames[std::size_t(i)];
}

}  // namespace wp
