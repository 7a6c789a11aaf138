#pragma once
#include <memory>

#include "core/shared_hole_rules.h"
#include "platform/game.h"

namespace wp {

namespace levels {
struct LevelMap;
}

// How a hole's water rises and falls.
enum class WaterRise {
    Still,     // it stays as the map draws it
    DryFirst,  // rain comes and goes on a cycle, starting dry
    WetFirst,  // the same cycle, starting in the rain
    Flood,     // the first stroke starts one flood that rises until the hole is under water
};

// The flag a cup shows.
enum class FlagLook {
    None,         // the pyramid carries the cup
    Day,          // the zone's flag
    DarkNear,     // the dim flag, only while the ball is near
    DarkLitNear,  // the dim flag, lit while the ball is near
};

// The art laid over a hole's course (its walls' lamps, bevels, glints).
enum class OverlayArt {
    None,
    Meadow,  // the first zone's
    Lab,     // the second zone's
};

// A box of the playfield; `inclusive` takes its edges in. An edge a map does not give lies at
// infinity.
struct HoleBox {
    double left, top, right, bottom;
    bool inclusive = false;
    bool contains(double x, double y) const {
        return inclusive ? x >= left && x <= right && y >= top && y <= bottom
                         : x > left && x < right && y > top && y < bottom;
    }
};

// What a hole does differently from the rest of the course, read from its map's own properties
// when the room is built (levels/README.md lists them): the ball, the cup, the pieces and the
// presentation ask here. A room whose map sets none plays by the common rules (every field at its
// default).
struct HoleRules final : SharedHoleRules {
    // Where the map's pieces are nudged when they are made.
    double teeNudgeX = 0;  // the ball starts this far right of its placement
    double cupNudgeX = 0, cupNudgeY = 0;
    FlagLook flag = FlagLook::Day;
    // The cup sits in an opening of the hole's picture: a ball that reaches the capture opening is
    // taken in whatever its speed; `ballOnCup` puts it onto the cup at once; confetti stays away
    // from the pyramid top.
    bool cupInOpening = false;
    bool hasCaptureOpening = false;
    HoleBox captureOpening{0, 0, 0, 0};
    bool ballOnCup = false;
    bool confetti = true;
    bool earthquakeOnCapture = false;  // the pyramid shakes the hole when the ball drops into its top
    // The dark opening where only the ball's outline shows (its colour: the palette grey, or the
    // pyramid's red), and the light over the pyramid top, where the ball's trail is not drawn.
    // They differ from the capture opening on purpose: the outline starts before the ball is taken.
    bool hasDarkOpening = false;
    HoleBox darkOpening{0, 0, 0, 0};
    bool darkOpeningRed = false;
    bool hasPyramidTopLight = false;
    HoleBox pyramidTopLight{0, 0, 0, 0};
    // Mechanisms a hole has in its own form.
    bool ownKeyGateImage = false;     // its key gates use their second picture
    bool springGate = false;          // its key gate follows no key: the hole's first spring opens it
    bool hazardRestartsHole = false;  // a ball lost to spikes or a laser restarts the whole hole
    bool cartLanes = false;           // golf carts drive in lanes, made at the start and by the controller
    // Each plate gate follows a plate of its own, named by its link, and closes with `unlockgate`;
    // elsewhere every plate gate follows the hole's first plate and closes with `lockgate`.
    bool ownPlateGates = false;
    bool sweepingLaser = false;  // its lasers keep their phase and sweep up and down once the ball moves
    double cloneNudgeX = 0;      // a clone comes out this far right of the point its pads give
    bool cloneTrailCut = false;  // its clones' trails are pieces of their own, which a portal cuts
    bool nightPortals = false;   // its portals and their goo in the night green, over the scenery
    WaterRise water = WaterRise::Still;
    bool sinkToTee = false;     // a ball lost in the water starts again from the tee with no strokes
    bool riverSides = false;    // a ball carried off either side of the playfield is lost
    bool floodOverlay = false;  // the rain's picture lies over the hole, following the water
    // The first dark hole: its ball's and clones' lights reach 10 further, its cup has no dark
    // look, the ball's light opens the whole dark layer once it is sunk, and its floor has a day
    // and a night picture.
    bool lanternHole = false;
    // The last hole: the ball's light goes out once it is sunk (and over the pyramid top), and the
    // pyramid's landing ends the course: 240 frames, with `victory`.
    bool finalLanding = false;
    OverlayArt overlay = OverlayArt::None;
};

// The rules a map's properties give its hole (the map checked: a value that does not fit reads as
// the default).
HoleRules holeRulesOf(const levels::LevelMap& map);
// The same for Game::rulesOfMap.
std::shared_ptr<const RoomRules> roomRulesOf(const levels::LevelMap& map);
// The current room's.
const HoleRules& holeRules(const Game& g);

}  // namespace wp
