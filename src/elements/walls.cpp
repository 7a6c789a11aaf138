#include "elements/walls.h"

#include <cmath>

#include "core/course.h"
#include "elements/zone1_art.h"
#include "elements/zone2_art.h"
#include "platform/draw/canvas.h"
#include "platform/game.h"
#include "platform/levels/room_builder.h"

namespace wp {

WP_REGISTER_KIND(Walls);

void Walls::roomStart() {
    anchored = &kindInfo() == &Walls::kind();  // a plain wall stands where the map puts it
    zone1art::layWalls(*this);
    zone2art::layWalls(*this);
}

void Walls::draw() const {
    if (!picture)
        Instance::draw();
    else if (zoneOf(g->room()) == 2)
        zone2art::drawWalls(*this);
    else
        zone1art::drawWalls(*this);
}

bool isPictureWall(const Walls& w) {
    Game& g = *w.g;
    if (!isHoleRoom(g.room()) || !g.options().pixels) return false;
    if (&w.kindInfo() != &Walls::kind()) return false;
    for (Instance* o : g.listOf(Walls::kind())) {
        // An invisible wall never draws, so the picture goes with the next one.
        if (!o->alive() || &o->kindInfo() != &Walls::kind() || !o->visible) continue;
        return o == &w;
    }
    return false;
}

void layRoomPicture(Walls& w, int zone, Image (*make)(const levels::LevelMap&)) {
    constexpr double kPictureDepth = 1000;  // under every floor piece
    Game& g = *w.g;
    if (zoneOf(g.room()) != zone || !isPictureWall(w)) return;
    std::optional<levels::LevelMap> map = levels::roomMap(g.options().levelsDir, g.roomName());
    // Without a map `picture` stays empty and the wall draws itself through Instance::draw.
    if (!map) return;
    w.picture = std::make_shared<Image>(make(*map));
    w.depth = kPictureDepth;
    w.still = true;
}

void drawRoomPicture(const Walls& w, const Image& beyond, int side, int margin) {
    if (!w.picture) return;
    Game& g = *w.g;
    constexpr int kW = 200;
    long first = long(std::floor(g.view.x / kW)), last = long(std::floor((g.view.x + g.view.w) / kW));
    for (long k = first; k <= last; ++k)
        if (k != 0) g.canvas().drawImage(beyond, double(k * kW), -margin);
    g.canvas().drawImage(*w.picture, -side, -margin);
}

}  // namespace wp
