#include "elements/walls.h"

namespace wp {

WP_REGISTER_KIND(Walls);

WallArt& wallArt() {
    static WallArt art;
    return art;
}

void Walls::roomStart() {
    if (wallArt().roomStart) wallArt().roomStart(*this);
}

void Walls::draw() {
    if (picture && wallArt().draw) wallArt().draw(*this);
    else Instance::draw();
}

}  // namespace wp
