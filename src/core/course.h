#pragma once
#include <array>
#include <span>
#include <string>

#include "core/rooms.h"

namespace wp {

struct Globals;

// The course: 72 holes in four zones of 18, rooms 2 to 73 of the room sequence, then Hole100.
constexpr int kHoleCount = 72;
constexpr int kZoneCount = 4;
constexpr int kHolesPerZone = 18;
// The stroke and par tables have one slot per hole and one for Hole100.
constexpr int kTableSize = 73;
using HoleTable = std::array<double, kTableSize>;

// The closing hole of each zone, which has music of its own and leads back to the title screen.
constexpr int kRoomHole10 = 19;
constexpr int kRoomHole20 = 37;
constexpr int kRoomHole54 = 55;
constexpr int kRoomHole72 = 73;

// A hole's index (0..71, 72 for Hole100) is its room number less the two front-end rooms.
constexpr int holeIndex(int room) { return room - kRoomFirstHole; }
constexpr int holeRoom(int index) { return index + kRoomFirstHole; }
// The 72 hole rooms, Hole100 not among them.
constexpr bool isHoleRoom(int room) { return room >= kRoomFirstHole && room < kRoomHole100; }
// Rooms with a slot in the stroke table: the holes and Hole100.
constexpr bool hasTableSlot(int room) { return room >= kRoomFirstHole && room <= kRoomHole100; }
constexpr bool isClosingHole(int room) {
    return room == kRoomHole10 || room == kRoomHole20 || room == kRoomHole54 || room == kRoomHole72;
}

// Zone 1 to 4 by the room-number tests of the course (the front-end rooms fall in zone 1);
// 0 for Hole100, which belongs to no zone.
constexpr int zoneOf(int room) {
    if (room < kRoomHole10 + 1) return 1;
    if (room > kRoomHole10 && room < kRoomHole20 + 1) return 2;
    if (room > kRoomHole20 && room < kRoomHole54 + 1) return 3;
    if (room > kRoomHole54 && room < kRoomHole100) return 4;
    return 0;
}
constexpr int firstIndexOfZone(int zone) { return (zone - 1) * kHolesPerZone; }
// The room of a zone's last hole (zones 1..4).
constexpr int lastRoomOfZone(int zone) { return holeRoom(firstIndexOfZone(zone + 1) - 1); }
static_assert(lastRoomOfZone(1) == kRoomHole10 && lastRoomOfZone(2) == kRoomHole20 &&
              lastRoomOfZone(3) == kRoomHole54 && lastRoomOfZone(4) == kRoomHole72);

// The name the course shows for a zone 1..4 ("" for any other number).
const char* zoneName(int zone);

// One more than each hole's par, in course order: the table the pars are made from.
const std::array<int, kHoleCount>& authoredPars();

// Fills the par table: slot 72 (Hole100) keeps the 14 every slot starts at, the holes take their
// authored values, then every slot is lowered by one.
void buildParTable(HoleTable& p);

// A hole allows par + 4 strokes: once the count passes par + 3 the hole is over its limit.
constexpr bool overStrokeLimit(double strokes, double par) { return strokes > par + 3; }
constexpr double strokesLeft(double strokes, double par) { return par + 4 - strokes; }

// A hole can be chosen when its room number is at most the unlock pointer.
constexpr bool isUnlocked(int room, double lockedhole) { return room <= lockedhole; }

// The capture in `room` raises the unlock pointer when it points at that room and the course is
// not yet complete. Returns whether it rose.
bool unlockAfterCapture(Globals& g, int room);

// The zone's trophy grade global, trophy1..trophy4.
double& trophyOf(Globals& g, int zone);

// Totals against which a complete zone is graded.
struct TrophyBounds {
    double bronzeAbove, silverBelow, goldBelow;
};
const TrophyBounds& trophyBounds(int zone);

struct GradeResult {
    bool rose = false;  // the grade went up
    bool reachedGold = false;
};
// Grades the zone from its 18 stroke entries when none is 0. A grade never falls: each step
// applies only while the grade held is below it, so one grading can pass through silver to gold.
GradeResult gradeZone(std::span<const double> r, int zone, double& grade);

// A stored number as the screen shows it: whole numbers without decimals. Safe for any value the
// save file can hold (huge, negative or fractional counts), which never go through an int.
std::string numberText(double v);
// A stored number used to pick one of n things (a trophy sprite by grade, a frame): the nearest
// whole number, held within 0..n-1.
int clampedIndex(double v, int n);

}  // namespace wp
