#include <gtest/gtest.h>

#include "core/rooms.h"
#include "elements/hole_rules.h"

namespace wp {
namespace {

TEST(HoleRules, the_dark_holes_flags_and_the_pyramid_tops_openings) {
    struct Flag {
        const char* room;
        FlagLook look;
    };
    for (Flag k :
         {Flag{"Hole1", FlagLook::Day}, Flag{"Hole62", FlagLook::Day}, Flag{"Hole63", FlagLook::DarkNear},
          Flag{"Hole64", FlagLook::DarkLitNear}, Flag{"Hole71", FlagLook::DarkLitNear},
          Flag{"Hole72", FlagLook::None}, Flag{"Hole100", FlagLook::Day}})
        EXPECT_EQ(holeRules(roomByName(k.room)).flag, k.look) << k.room;

    // The pyramid top: taken in below y 42 between x 90 and 110; outlined below y 50; its light
    // box takes its edges in, the others do not.
    const HoleRules& top = holeRules(roomByName("Hole72"));
    EXPECT_TRUE(top.captureOpening.contains(100, 41));
    EXPECT_FALSE(top.captureOpening.contains(100, 42));
    EXPECT_FALSE(top.captureOpening.contains(90, 30));
    EXPECT_TRUE(top.darkOpening.contains(100, 49));
    EXPECT_FALSE(top.darkOpening.contains(110, 30));
    EXPECT_TRUE(top.pyramidTopLight.contains(110, 50));
    EXPECT_FALSE(holeRules(roomByName("Hole71")).hasCaptureOpening);
}

}  // namespace
}  // namespace wp
