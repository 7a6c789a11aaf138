/*
 * Keeps images in a map under rising ids; negative sizes become zero, so create() yields an empty
 * image.
 */
#include "platform/draw/surface.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace wp {

int SurfaceStore::create(int w, int h) {
    int id = next_++;
    surfaces_.emplace(id, Image(std::max(0, w), std::max(0, h)));
    return id;
}

Image& SurfaceStore::image(int id) {
    auto it = surfaces_.find(id);
    if (it == surfaces_.end()) throw std::out_of_range("no surface " + std::to_string(id));
    return it->second;
}

// Shares the non-const lookup, which only reads the map.
const Image& SurfaceStore::image(int id) const { return const_cast<SurfaceStore*>(this)->image(id); }

}  // namespace wp
