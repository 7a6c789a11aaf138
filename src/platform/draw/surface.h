#pragma once
#include <map>

#include "platform/draw/image.h"

namespace wp {

// Off-screen images by id. Surfaces can be lost (as a graphics device can lose them):
// an owner checks exists() before use and creates its surface again when it is gone.
class SurfaceStore {
  public:
    // A new transparent surface; ids are never reused, so a stale id stays missing.
    int create(int w, int h);
    bool exists(int id) const { return surfaces_.count(id) != 0; }
    // Throws std::out_of_range for an id that does not exist.
    Image& image(int id);
    const Image& image(int id) const;
    void free(int id) { surfaces_.erase(id); }
    void loseAll() { surfaces_.clear(); }
    int count() const { return int(surfaces_.size()); }

  private:
    std::map<int, Image> surfaces_;
    int next_ = 1;
};

}  // namespace wp
