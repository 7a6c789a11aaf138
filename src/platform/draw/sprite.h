#pragma once
#include <string>
#include <vector>

#include "platform/draw/image.h"

namespace wp {

// A named strip of same-sized frames with one origin (the point drawn at the instance's position).
struct Sprite {
    std::string name;
    int xorig = 0;
    int yorig = 0;
    std::vector<Image> frames;
    // Set on the sprites a SpriteBank holds, whose pixels never change once made. It belongs to the
    // object, not to its value: a copy, or a sprite assigned from one, is not held.
    class Held {
    public:
        Held() = default;
        Held(const Held&) {}
        Held& operator=(const Held&) { return *this; }
        void set() { on_ = true; }  // for the bank
        explicit operator bool() const { return on_; }

    private:
        bool on_ = false;
    };
    Held held{};

    int width() const { return frames.empty() ? 0 : frames[0].w; }
    int height() const { return frames.empty() ? 0 : frames[0].h; }
    int frameCount() const { return int(frames.size()); }
    // The frame an frame selects: its whole part, wrapped into range.
    const Image& frame(double index) const;
};

}  // namespace wp
