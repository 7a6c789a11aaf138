#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ini.h"
#include "promo_fixture.h"

namespace wp {
namespace {

using test::entry;
using test::kNewYear;
using test::PromoTitle;

struct Launch {
    std::string game;  // the entry shown ("" : none)
    double slot;       // the slot written for the next launch
    double resetTime;  // the rotation's reset time as written
};

IniFile rotation(const std::string& dir) {
    IniFile ini;
    ini.open(dir + "/sb.ini");
    return ini;
}

// One launch of the game at `clock` with that list: the entry the panel chose and what it kept.
Launch launch(const std::string& dir, std::int64_t clock, const std::string& list) {
    PromoTitle m(dir);
    test::ScriptedNetwork& net = m.scripted();
    net.clock = clock;
    net.list = list;
    m.settle();
    Launch l;
    l.game = m.panel() && m.panel()->visible ? m.panel()->xpromo_game : "";
    IniFile ini = rotation(dir);
    l.slot = ini.read("save1", "last_session_xpromo_slot", -9);
    l.resetTime = ini.read("save1", "last_xpromo_reset_time", -9);
    EXPECT_FALSE(std::filesystem::exists(dir + "/xp.xml"));  // read and deleted
    return l;
}

TEST(PromoRotation, each_launch_in_the_reset_period_shows_the_next_slot_and_after_it_slot_0_again) {
    std::string dir = test::freshDataDir();
    std::string three = test::list({entry(0, "tumble"), entry(1, "orbit"), entry(2, "lantern")}, 24);
    constexpr std::int64_t hour = 3600;
    struct Step {
        std::int64_t at;
        Launch want;
    };
    const Step steps[] = {
        {kNewYear, {"tumble", 0, double(kNewYear)}},  // the first run ever: no sb.ini yet
        {kNewYear + 1 * hour, {"orbit", 1, double(kNewYear)}},
        {kNewYear + 2 * hour, {"lantern", 2, double(kNewYear)}},
        {kNewYear + 3 * hour, {"tumble", 0, double(kNewYear)}},               // wrapped
        {kNewYear + 25 * hour, {"tumble", 0, double(kNewYear + 25 * hour)}},  // past the period: renewed
        {kNewYear + 26 * hour, {"orbit", 1, double(kNewYear + 25 * hour)}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE((s.at - kNewYear) / hour);
        Launch got = launch(dir, s.at, three);
        EXPECT_EQ(got.game, s.want.game);
        EXPECT_EQ(got.slot, s.want.slot);
        EXPECT_EQ(got.resetTime, s.want.resetTime);
    }
}

TEST(PromoRotation, an_entry_for_this_game_gives_way_to_a_later_entry_with_the_next_id) {
    struct Case {
        const char* what;
        std::vector<std::string> entries;
        int launchesBefore;  // in the same period: the slot is this number
        std::string shown;
    };
    const Case cases[] = {
        {"the next id comes later", {entry(0, "wickputt"), entry(1, "orbit")}, 0, "orbit"},
        {"the next id comes earlier", {entry(1, "orbit"), entry(0, "wickputt")}, 0, "wickputt"},
        {"the last slot wraps to 0, which came earlier",
         {entry(0, "orbit"), entry(1, "wickputt")},
         1,
         "wickputt"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::string dir = test::freshDataDir();
        for (int n = 0; n < k.launchesBefore; ++n) launch(dir, kNewYear + n, test::list(k.entries));
        Launch got = launch(dir, kNewYear + 60, test::list(k.entries));
        EXPECT_EQ(got.game, k.shown);
        EXPECT_EQ(got.slot, k.launchesBefore);  // the slot passed over to is not kept
    }
}

TEST(PromoRotation,
     a_failed_list_keeps_the_rotation_as_it_was_and_a_list_without_the_slot_keeps_the_new_one) {
    std::string dir = test::freshDataDir();
    launch(dir, kNewYear, test::list({entry(0, "tumble"), entry(1, "orbit")}));
    Launch failed = launch(dir, kNewYear + 60, "");
    EXPECT_EQ(failed.game, "");
    EXPECT_EQ(failed.slot, 0);
    Launch none = launch(dir, kNewYear + 120, test::list({entry(5, "tumble"), entry(6, "orbit")}));
    EXPECT_EQ(none.game, "");
    EXPECT_EQ(none.slot, 1);
}

}  // namespace
}  // namespace wp
