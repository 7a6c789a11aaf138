#pragma once
#include <memory>

#include "core/piece.h"
#include "platform/draw/image.h"

namespace wp {

namespace levels {
struct LevelMap;
}

// What the ball rebounds from. Placed by itself it is a plain solid wall whose shape comes from
// the map (a rectangle or polygon) and whose look is drawn by the zone's wall art; pieces that
// stop the ball as walls do (closed gates, present switches) are kinds of this family.
struct Walls : Piece {
    WP_KIND(Walls, "walls", Piece)

    // The zone's wall art draws the room's whole wall layout through one of its walls.
    std::shared_ptr<const Image> picture;

    void roomStart() override;
    void draw() const override;
    // It opens while the hole is played (gates): a path to the cup may pass where it stands.
    virtual bool opens() const { return false; }
};

// The wall that carries a hole's whole wall picture: its first plain wall, in a hole drawn with
// pixels. The search stops there, so a room of many walls costs each of them a step or two, not a
// pass over all the others.
bool isPictureWall(const Walls& w);
// In a hole of `zone`, gives the picture wall the picture `make` draws from the room's map, under
// every floor piece.
void layRoomPicture(Walls& w, int zone, Image (*make)(const levels::LevelMap&));
// Draws that picture (its room x = column − side, room y = row − margin) and, wherever the view
// shows ground beyond the hole (slides between holes, the panels beside it), the tile `beyond`,
// 200 units wide and as tall as the picture, repeated to either side.
void drawRoomPicture(const Walls& w, const Image& beyond, int side, int margin);

}  // namespace wp
