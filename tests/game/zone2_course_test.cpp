// Twilight Labs played through with the solver's pinned inputs by a player who has just reached
// the zone: Sunny Meadow done at par, the unlock pointer on the zone's first hole.
// scripts/solve_zone.sh --zone 2 --write pins the inputs again after a change to the holes or the ball.
#include <gtest/gtest.h>

#include "core/save_file.h"
#include "game_fixture.h"
#include "zone_course.h"

namespace wp {
namespace {

TEST(Zone2Course, solver_inputs_play_the_zone_through_from_a_save_that_has_just_reached_it) {
    std::string dataDir = test::freshDataDir();
    const int first = firstIndexOfZone(2);
    {
        std::unique_ptr<Game> g = test::titleWithSave(dataDir);
        Controller* c = controllerOf(*g);
        ASSERT_NE(c, nullptr);
        for (int i = 0; i < first; ++i) c->r[std::size_t(i)] = c->p[std::size_t(i)];
        globals(*g).lockedhole = holeRoom(first);
        globals(*g).trophy1 = 2;
        save::writeFinish(*g, c, true);
    }
    test::ZoneRun run = test::playZone(2, dataDir);
    std::map<std::string, test::Solution> solutions = test::pinnedSolutions(2);

    std::unique_ptr<Game> again = test::titleWithSave(dataDir);
    Controller* c = controllerOf(*again);
    ASSERT_NE(c, nullptr);
    for (int i = first; i < first + kHolesPerZone; ++i) {
        const std::string& name = roomName(holeRoom(i));
        ASSERT_TRUE(solutions.count(name)) << name;
        EXPECT_EQ(c->r[std::size_t(i)], solutions.at(name).strokes) << name;
    }
    EXPECT_EQ(c->r[std::size_t(first - 1)], c->p[std::size_t(first - 1)])
        << "the first zone's strokes are kept";
    EXPECT_EQ(globals(*again).lockedhole, holeRoom(first + kHolesPerZone));
    const TrophyBounds& b = trophyBounds(2);
    EXPECT_EQ(globals(*again).trophy2, run.total < b.goldBelow     ? 3
                                       : run.total < b.silverBelow ? 2
                                                                   : 1)
        << "zone total " << run.total;
    EXPECT_EQ(globals(*again).trophy1, 2);
    EXPECT_EQ(run.lastRoomAfter, "Titlescreen");
}

}  // namespace
}  // namespace wp
