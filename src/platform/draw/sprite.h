#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/image.h"

namespace wp {

// A frame's ink as bit rows (frames up to 64 pixels wide), made once when the sprite is loaded: the
// white pixels (which a tint colours as it is) and the opaque ones (a silhouette's flat colour), and
// whether every other pixel is clear. Drawing at full opacity in one colour puts pixels from these
// bits instead of testing the frame's pixels each time.
struct FrameInk {
    const Rgba* px = nullptr;  // the pixels described: a copied or rebuilt frame no longer matches
    std::vector<std::uint64_t> white, opaque;  // one word per row, bit x for column x
    bool whiteOnly = false, opaqueOnly = false;
};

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
        // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): it copies nothing, itself included
        Held& operator=(const Held&) { return *this; }
        void set() { on_ = true; }  // for the bank
        explicit operator bool() const { return on_; }

      private:
        bool on_ = false;
    };
    Held held{};
    std::vector<FrameInk> ink;  // one per frame once findInk() ran, else empty

    int width() const { return frames.empty() ? 0 : frames[0].w; }
    int height() const { return frames.empty() ? 0 : frames[0].h; }
    int frameCount() const { return int(frames.size()); }
    // The frame an frame selects: its whole part, wrapped into range.
    const Image& frame(double index) const;
    // Makes the ink of every frame up to 64 pixels wide (again, after the frames changed).
    void findInk();
    // The ink of one of this sprite's frames, or null when it has none or the frame changed since.
    const FrameInk* inkOf(const Image& f) const {
        // Compared as addresses: f need not be one of the frames.
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(&f),
                             first = reinterpret_cast<std::uintptr_t>(frames.data());
        const std::size_t i = at >= first ? std::size_t((at - first) / sizeof(Image)) : ink.size();
        if (i >= ink.size() || ink[i].px != f.px.data() || ink[i].px == nullptr) return nullptr;
        return &ink[i];
    }
};

}  // namespace wp
