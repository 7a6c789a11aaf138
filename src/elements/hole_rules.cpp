/*
 * Keeps the exceptions of single holes in one table keyed by room name, and answers with the
 * shared defaults for a hole without an entry. The table is built at the first lookup and not
 * changed afterwards, so the references handed out stay valid.
 */
#include "elements/hole_rules.h"

#include <map>
#include <string>

#include "core/course.h"
#include "platform/game.h"

namespace wp {

namespace {

// The first mention of a name creates its entry with default rules, and later lines add to it, so
// a hole can gather settings from several places. Where two lines set the same field, the later
// one wins.
std::map<std::string, HoleRules> table() {
    std::map<std::string, HoleRules> t;
    t["Hole2"].teeNudgeX = 1;
    t["Hole2"].cupAtTop = true;
    t["Hole2"].cloneNudgeX = 1;
    t["Hole67"].cloneTrailCut = true;
    t["Hole4"].cupNudgeY = 1;
    for (const char* n : {"Hole6", "Hole8", "Hole9"}) t[n].cupNudgeX = 1;
    t["Hole6"].cartLanes = true;
    t["Hole48"].springGate = true;
    for (const char* n : {"Hole20", "Hole71"}) t[n].hazardRestartsHole = true;
    t["Hole20"].sweepingLaser = true;
    t["Hole51"].ownKeyGateImage = true;
    for (const char* n : {"Hole46", "Hole52", "Hole53", "Hole54"}) t[n].sinkToTee = true;
    t["Hole46"].riverSides = true;
    t["Hole52"].water = WaterRise::DryFirst;
    t["Hole53"].water = WaterRise::WetFirst;
    t["Hole53"].floodOverlay = true;
    t["Hole54"].water = WaterRise::Flood;
    for (int h = 66; h <= 72; ++h) t["Hole" + std::to_string(h)].ownPlateGates = true;

    HoleRules& h54 = t["Hole54"];
    h54.cupInOpening = h54.ballOnCup = true;
    h54.hasCaptureOpening = true;
    // The huge bounds leave three sides open, so only y counts. The edges are exclusive: a ball at
    // y 78.9 is inside, one at 79 is not.
    h54.captureOpening = {-1e9, -1e9, 1e9, 79};

    HoleRules& h62 = t["Hole62"];
    h62.cupInOpening = h62.ballOnCup = true;
    h62.hasCaptureOpening = true;
    h62.captureOpening = {-1e9, -1e9, 1e9, 80};
    h62.hasDarkOpening = true;
    h62.darkOpening = {-1e9, -1e9, 1e9, 89};

    // The dark holes after the first pyramid hole show the dim flag, lit near the ball; the first
    // shows it only near the ball; the last has none, its cup is on the pyramid.
    for (int r = roomByName("Hole62") + 1; zoneOf(r) == 4; ++r) t[roomName(r)].flag = FlagLook::DarkLitNear;
    for (int r = roomByName("Hole62") + 1; zoneOf(r) == 4; ++r) t[roomName(r)].nightPortals = true;
    // Must stay after the loop that hands out DarkLitNear, which would otherwise overwrite this
    // flag. The None given to Hole72 below depends on the same order.
    t["Hole63"].flag = FlagLook::DarkNear;
    t["Hole63"].lanternHole = true;

    HoleRules& h72 = t["Hole72"];
    h72.cupInOpening = true;
    h72.flag = FlagLook::None;
    h72.confetti = false;
    h72.earthquakeOnCapture = true;
    h72.hasCaptureOpening = true;
    h72.captureOpening = {90, -1e9, 110, 42};
    h72.hasDarkOpening = true;
    h72.darkOpening = {90, -1e9, 110, 50};
    h72.darkOpeningRed = true;
    h72.hasPyramidTopLight = true;
    // The last value makes the edges inclusive, so a point at (90, 50) lies in this box but not in
    // the dark opening of the same size.
    h72.pyramidTopLight = {90, -1e9, 110, 50, true};
    h72.finalLanding = true;
    return t;
}

}  // namespace

const HoleRules& holeRules(int room) {
    static const std::map<std::string, HoleRules> rules = table();
    static const HoleRules common;
    auto it = rules.find(roomName(room));
    return it == rules.end() ? common : it->second;
}

const HoleRules& holeRules(const Game& g) { return holeRules(g.room()); }

}  // namespace wp
