#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>

#include "core/course.h"
#include "core/globals.h"
#include "core/rooms.h"
#include "platform/game.h"

namespace wp {
namespace {

TEST(Rooms, sequence_has_seventy_five_rooms_in_course_order) {
    ASSERT_EQ(courseRooms().size(), std::size_t(kRoomCount));
    EXPECT_EQ(roomName(0), "Titlescreen");
    EXPECT_EQ(roomName(1), "Menu");
    EXPECT_EQ(roomName(2), "Hole1");
    EXPECT_EQ(roomName(5), "Hole1_15");
    EXPECT_EQ(roomName(19), "Hole10");
    EXPECT_EQ(roomName(37), "Hole20");
    EXPECT_EQ(roomName(38), "Hole37");
    EXPECT_EQ(roomName(55), "Hole54");
    EXPECT_EQ(roomName(73), "Hole72");
    EXPECT_EQ(roomName(74), "Hole100");
    EXPECT_EQ(roomName(75), "");
    EXPECT_EQ(roomByName("Hole13_15"), 27);
    EXPECT_EQ(roomByName("Nowhere"), -1);
}

TEST(HoleTable, rooms_indices_and_closing_holes_follow_the_course_order) {
    struct Case {
        int index;
        const char* room;
        int par;
    };
    const Case cases[] = {{0, "Hole1", 5},     {3, "Hole1_15", 2}, {12, "Hole7", 1},  {17, "Hole10", 4},
                          {18, "Hole11_0", 2}, {35, "Hole20", 4},  {36, "Hole37", 2}, {53, "Hole54", 3},
                          {54, "Hole55", 3},   {69, "Hole70", 6},  {71, "Hole72", 5}};
    HoleTable p;
    buildParTable(p);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        EXPECT_EQ(roomName(holeRoom(c.index)), c.room);
        EXPECT_EQ(holeIndex(roomByName(c.room)), c.index);
        EXPECT_EQ(p[std::size_t(c.index)], c.par);
    }
    EXPECT_EQ(p[72], 13);  // Hole100's slot keeps its start value, lowered like the rest
    EXPECT_EQ(kRoomHole10, roomByName("Hole10"));
    EXPECT_EQ(kRoomHole20, roomByName("Hole20"));
    EXPECT_EQ(kRoomHole54, roomByName("Hole54"));
    EXPECT_EQ(kRoomHole72, roomByName("Hole72"));
    int closing = 0;
    for (int room = 0; room < kRoomCount; ++room) closing += isClosingHole(room) ? 1 : 0;
    EXPECT_EQ(closing, 4);
}

TEST(HoleTable, par_sums_per_zone) {
    HoleTable p;
    buildParTable(p);
    const double sums[] = {38, 38, 35, 65};
    for (int z = 1; z <= 4; ++z) {
        // A zone is a run of kHolesPerZone entries from its first index, which leaves Hole100's
        // slot 72 out of the four sums.
        auto first = p.begin() + firstIndexOfZone(z);
        EXPECT_EQ(std::accumulate(first, first + kHolesPerZone, 0.0), sums[z - 1]) << "zone " << z;
    }
}

TEST(Zones, zone_of_every_kind_of_room) {
    const std::pair<const char*, int> cases[] = {
        {"Titlescreen", 1}, {"Menu", 1},   {"Hole1", 1},  {"Hole10", 1}, {"Hole11_0", 2}, {"Hole20", 2},
        {"Hole37", 3},      {"Hole54", 3}, {"Hole55", 4}, {"Hole72", 4}, {"Hole100", 0}};
    for (auto [room, zone] : cases) EXPECT_EQ(zoneOf(roomByName(room)), zone) << room;
    EXPECT_STREQ(zoneName(1), "SUNNY MEADOW");
    EXPECT_STREQ(zoneName(2), "TWILIGHT LABS");
    EXPECT_STREQ(zoneName(3), "PEBBLE COVE");
    EXPECT_STREQ(zoneName(4), "DUNE RELICS");
}

TEST(StrokeLimit, hole_13_with_par_1_allows_five_strokes) {
    HoleTable p;
    buildParTable(p);
    double par = p[12];
    EXPECT_EQ(par, 1);
    // The limit is par plus 4: with par 1 it is reached at 5 strokes, and with par 5 there are 9
    // to start with.
    EXPECT_FALSE(overStrokeLimit(4, par));
    EXPECT_TRUE(overStrokeLimit(5, par));  // the fifth is the last allowed
    EXPECT_EQ(strokesLeft(5, par), 0);
    EXPECT_EQ(strokesLeft(0, 5), 9);  // hole 1 before its first putt
}

TEST(Unlock, capture_raises_the_pointer_only_at_the_newest_hole_and_never_past_74) {
    Globals g;
    EXPECT_TRUE(isUnlocked(2, g.lockedhole));
    EXPECT_FALSE(isUnlocked(3, g.lockedhole));
    // lockedhole holds the highest open room number. Capturing room 2 while it stands at 2 opens
    // room 3; a second capture of room 2 is below the pointer and changes nothing.
    EXPECT_TRUE(unlockAfterCapture(g, 2));
    EXPECT_EQ(g.lockedhole, 3);
    EXPECT_FALSE(unlockAfterCapture(g, 2));  // a replay
    EXPECT_EQ(g.lockedhole, 3);

    g.lockedhole = 73;
    // Room 73 opens 74, the last room. The loop then captures rooms 2 to 73 again, and none of
    // them equals 74, so the pointer stays.
    EXPECT_TRUE(unlockAfterCapture(g, kRoomHole72));
    EXPECT_EQ(g.lockedhole, 74);
    for (int room = kRoomFirstHole; room < kRoomHole100; ++room) unlockAfterCapture(g, room);
    EXPECT_EQ(g.lockedhole, 74);

    g.lockedhole = 80;  // the L key raises it without limit; nothing lowers it
    for (int room = kRoomFirstHole; room < kRoomHole100; ++room) unlockAfterCapture(g, room);
    EXPECT_EQ(g.lockedhole, 80);
}

// The stroke table with zone `zone` complete at `total` strokes.
HoleTable zoneTotal(int zone, double total) {
    HoleTable r{};
    for (int j = 0; j < kHolesPerZone; ++j) r[std::size_t(firstIndexOfZone(zone) + j)] = 1;
    // The other 17 holes hold 1 each and the first takes the rest: 54 - 17 = 37 for a total of 54.
    // A total of 17 would make it 0, a hole not completed, so totals must be 18 or more.
    r[std::size_t(firstIndexOfZone(zone))] = total - (kHolesPerZone - 1);
    return r;
}

TEST(Trophies, first_grading_of_each_zone_by_total) {
    struct Case {
        int zone;
        double total;
        double grade;
    };
    // Totals come on either side of a threshold. Zone 1 gives 3 up to 25, 2 up to 54 and 1 above
    // that; the other zones have limits of their own.
    const Case cases[] = {
        {1, 54, 2}, {1, 25, 3}, {1, 26, 2}, {1, 55, 1}, {1, 90, 1},  //
        {2, 55, 2}, {2, 56, 1}, {2, 39, 3}, {2, 40, 2},              //
        {3, 53, 2}, {3, 54, 1}, {3, 41, 3}, {3, 42, 2},              //
        {4, 81, 2}, {4, 82, 1}, {4, 83, 1}, {4, 84, 1}, {4, 62, 3}, {4, 63, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("zone " + std::to_string(c.zone) + " total " + std::to_string(int(c.total)));
        HoleTable r = zoneTotal(c.zone, c.total);
        double grade = 0;
        GradeResult res = gradeZone(r, c.zone, grade);
        EXPECT_EQ(grade, c.grade);
        EXPECT_TRUE(res.rose);
        EXPECT_EQ(res.reachedGold, c.grade == 3);
    }
}

TEST(Trophies, a_grade_never_falls_and_a_better_total_raises_it) {
    double grade = 0;
    gradeZone(zoneTotal(1, 54), 1, grade);
    ASSERT_EQ(grade, 2);
    GradeResult later = gradeZone(zoneTotal(1, 60), 1, grade);
    EXPECT_EQ(grade, 2);
    EXPECT_FALSE(later.rose);
    GradeResult better = gradeZone(zoneTotal(1, 20), 1, grade);
    EXPECT_EQ(grade, 3);
    EXPECT_TRUE(better.rose);
    EXPECT_TRUE(better.reachedGold);
    EXPECT_FALSE(gradeZone(zoneTotal(1, 20), 1, grade).rose);
}

TEST(Trophies, a_zone_with_a_hole_never_completed_gets_no_grade) {
    HoleTable r = zoneTotal(3, 20);
    // Clearing the zone's last hole leaves a sum of 19, well inside the range for grade 3, so it
    // is the check for a missing hole that has to refuse the grade.
    r[std::size_t(firstIndexOfZone(3) + 17)] = 0;
    r[0] = 1;  // other zones do not count
    double grade = 0;
    EXPECT_FALSE(gradeZone(r, 3, grade).rose);
    EXPECT_EQ(grade, 0);
}

TEST(StoredNumbers, any_stored_value_shows_and_indexes_without_harm) {
    EXPECT_EQ(numberText(0), "0");
    EXPECT_EQ(numberText(12), "12");
    EXPECT_EQ(numberText(-3), "-3");
    EXPECT_EQ(numberText(2.5), "2.5");
    EXPECT_EQ(numberText(1e300), "1e+300");
    // Results run from 0 to size - 1. A huge double or NaN has no defined conversion to int, so
    // the limits have to be applied before a cast; NaN ends at 0.
    EXPECT_EQ(clampedIndex(2, 4), 2);
    EXPECT_EQ(clampedIndex(7, 4), 3);
    EXPECT_EQ(clampedIndex(-1, 4), 0);
    EXPECT_EQ(clampedIndex(1e300, 4), 3);
    EXPECT_EQ(clampedIndex(std::nan(""), 4), 0);
}

}  // namespace
}  // namespace wp
