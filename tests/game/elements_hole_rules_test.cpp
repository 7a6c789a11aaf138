#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/hole_rules.h"
#include "hole_rules_fixture.h"
#include "platform/levels/map_check.h"

namespace wp {
namespace {

using nlohmann::json;
using test::mapWithProperties;

TEST(HoleRules, a_maps_properties_set_its_rules_and_the_rest_keep_the_common_ones) {
    const HoleRules common = holeRulesOf(mapWithProperties(json::object()));
    EXPECT_EQ(common.flag, FlagLook::Day);
    EXPECT_EQ(common.water, WaterRise::Still);
    EXPECT_EQ(common.overlay, OverlayArt::None);
    EXPECT_TRUE(common.confetti);
    EXPECT_FALSE(common.hasCaptureOpening || common.hasDarkOpening || common.hasPyramidTopLight);
    EXPECT_EQ(common.teeNudgeX, 0);

    struct Case {
        json props;
        bool (*holds)(const HoleRules&);
    };
    const Case cases[] = {
        {{{"flag", "dark_near"}}, [](const HoleRules& r) { return r.flag == FlagLook::DarkNear; }},
        {{{"flag", "dark_lit_near"}}, [](const HoleRules& r) { return r.flag == FlagLook::DarkLitNear; }},
        {{{"flag", "none"}, {"confetti", false}},
         [](const HoleRules& r) { return r.flag == FlagLook::None && !r.confetti; }},
        {{{"water", "dry_first"}}, [](const HoleRules& r) { return r.water == WaterRise::DryFirst; }},
        {{{"water", "wet_first"}}, [](const HoleRules& r) { return r.water == WaterRise::WetFirst; }},
        {{{"water", "flood"}}, [](const HoleRules& r) { return r.water == WaterRise::Flood; }},
        {{{"overlay", "lab"}}, [](const HoleRules& r) { return r.overlay == OverlayArt::Lab; }},
        // A number property takes a Tiled int or float.
        {{{"tee_nudge_x", 1}, {"cup_nudge_y", 0.5}},
         [](const HoleRules& r) { return r.teeNudgeX == 1 && r.cupNudgeY == 0.5 && r.cupNudgeX == 0; }},
        {{{"hazard_restarts_hole", true}, {"sweeping_laser", true}},
         [](const HoleRules& r) { return r.hazardRestartsHole && r.sweepingLaser && !r.springGate; }},
    };
    for (const Case& k : cases)
        EXPECT_TRUE(k.holds(holeRulesOf(mapWithProperties(k.props)))) << k.props.dump();
}

TEST(HoleRules, an_opening_is_the_box_of_the_edges_its_map_gives_the_others_open) {
    // The pyramid top: taken in below y 42 between x 90 and 110; outlined below y 50; its light
    // box takes its edges in, the others do not.
    const HoleRules top = holeRulesOf(mapWithProperties({{"capture_left", 90},
                                                         {"capture_right", 110},
                                                         {"capture_bottom", 42},
                                                         {"dark_opening_left", 90},
                                                         {"dark_opening_right", 110},
                                                         {"dark_opening_bottom", 50},
                                                         {"top_light_left", 90},
                                                         {"top_light_right", 110},
                                                         {"top_light_bottom", 50}}));
    ASSERT_TRUE(top.hasCaptureOpening && top.hasDarkOpening && top.hasPyramidTopLight);
    EXPECT_TRUE(top.captureOpening.contains(100, 41));
    EXPECT_TRUE(top.captureOpening.contains(100, -1e6));
    EXPECT_FALSE(top.captureOpening.contains(100, 42));
    EXPECT_FALSE(top.captureOpening.contains(90, 30));
    EXPECT_TRUE(top.darkOpening.contains(100, 49));
    EXPECT_FALSE(top.darkOpening.contains(110, 30));
    EXPECT_TRUE(top.pyramidTopLight.contains(110, 50));
    // One edge makes an opening: everything above it.
    const HoleRules above = holeRulesOf(mapWithProperties({{"capture_bottom", 79}}));
    ASSERT_TRUE(above.hasCaptureOpening);
    EXPECT_FALSE(above.hasDarkOpening);
    EXPECT_TRUE(above.captureOpening.contains(-500, 78.9));
    EXPECT_FALSE(above.captureOpening.contains(100, 79));
}

TEST(HoleRules, the_checker_names_the_file_and_the_property_of_an_unknown_or_ill_typed_one) {
    struct Case {
        json props;
        const char* problem;  // none: the map is fine
    };
    const Case cases[] = {
        {{{"water", "flood"}, {"tee_nudge_x", 1}, {"cup_nudge_x", 0.5}, {"confetti", false}}, nullptr},
        {{{"watr", "flood"}}, "levels/HoleX.tmj: map: unknown map property \"watr\""},
        {{{"water", "flod"}},
         "levels/HoleX.tmj: map: map property \"water\" is \"flod\"; it takes \"still\", \"dry_first\", "
         "\"wet_first\" or \"flood\""},
        {{{"water", 3}}, "levels/HoleX.tmj: map: map property \"water\" is a Tiled int, but it takes a text"},
        {{{"confetti", 1}},
         "levels/HoleX.tmj: map: map property \"confetti\" is a Tiled int, but it takes true or false"},
        {{{"tee_nudge_x", "1"}},
         "levels/HoleX.tmj: map: map property \"tee_nudge_x\" is a Tiled string, but it takes a number"},
    };
    for (const Case& k : cases) {
        std::vector<std::string> got;
        levels::LevelMap m = mapWithProperties(k.props, "levels/HoleX.tmj");
        for (const levels::MapProblem& p : levels::checkMap(m, {})) got.push_back(p.text());
        std::vector<std::string> want;
        if (k.problem) want.push_back(k.problem);
        EXPECT_EQ(got, want) << k.props.dump();
    }
}

}  // namespace
}  // namespace wp
