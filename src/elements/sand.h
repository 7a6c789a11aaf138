#pragma once
#include "elements/area_art.h"
#include "platform/instance.h"

namespace wp {

// A sand trap: the ball loses speed much faster while it overlaps one, and throws up dust.
// Its area comes from the map; it is drawn in the zone's sand.
struct Sand : Instance {
    WP_KIND(Sand, "sand", Instance)

    void create() override;
    void draw() const override;

  private:
    mutable AreaArt art_;  // the tiled picture, made again only when the piece changes
};

}  // namespace wp
