#include "elements/walls.h"

#include "elements/zone1_art.h"

namespace wp {

WP_REGISTER_KIND(Walls);

void Walls::roomStart() { zone1art::layWalls(*this); }

void Walls::draw() {
    if (picture)
        zone1art::drawWalls(*this);
    else
        Instance::draw();
}

}  // namespace wp
