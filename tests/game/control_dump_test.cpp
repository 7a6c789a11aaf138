#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "core/ball.h"
#include "core/controller.h"
#include "game_fixture.h"
#include "platform/headless/dump.h"

namespace wp {
namespace {

std::string run(const std::string& args) {
    std::string out;
    // The command goes through a shell, so args must already be quoted as the shell needs. If
    // nothing comes back, the JSON parse in the caller throws and fails the test.
    FILE* p = ::popen((std::string(WP_BINARY) + " " + args).c_str(), "r");
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
    return out;
}

TEST(Dump, headless_run_shows_the_controller_by_its_field_names) {
    // A room without a map: the controller alone.
    std::string out = run("--headless --room Hole5 --frames 3 --dump 3 --data-dir " + test::freshDataDir());
    auto j = nlohmann::json::parse(out);
    const auto& c = j["controller"];
    ASSERT_TRUE(c.is_object()) << out;
    EXPECT_EQ(c["r"].size(), 73u);
    EXPECT_EQ(c["p"].size(), 73u);
    EXPECT_EQ(c["p"][0], 5);
    EXPECT_EQ(c["p"][72], 13);
    for (const char* f : {"sound", "music", "ripple", "vx", "sh", "a", "retry", "overlimit", "restart",
                          "scale", "wordy", "wordsub"})
        EXPECT_TRUE(c[f].is_number()) << f;
    EXPECT_EQ(c["white"], "#FFFF9B");
    EXPECT_EQ(c["dblack"], "#17050D");
    EXPECT_EQ(j["view"]["w"], 200);
    EXPECT_EQ(j["view"]["h"], 378);
    EXPECT_EQ(j["room"], "Hole5");
    EXPECT_EQ(j["globals"]["lockedhole"], 2);
}

TEST(Dump, the_ball_lists_every_field_by_its_game_name) {
    test::GameSetup s;
    s.build = [](Game& g, int) { g.create<Ball>(100, 150); };
    auto g = test::makeGame(s);
    nlohmann::json f = dumpFields(*g->first<Ball>());
    for (const char* n : {"hspd",         "vspd",       "h_dir",    "v_dir",     "mdecay",       "vector_x",
                          "vector_y",     "go",         "gonext",   "pressedit", "endx",         "endy",
                          "endxx",        "endyy",      "prevx",    "prevy",     "dir",          "in",
                          "sunk",         "pitchmp",    "lsx",      "lsy",       "lsxx",         "lsyy",
                          "keysound",     "switchmute", "pln",      "ppp",       "strokesprite", "moveon",
                          "trophychange", "trophyhold", "vvisible", "rippled",   "blink",        "a",
                          "scoresub",     "csub",       "pl1",      "pl4",       "startx",       "locked"})
        EXPECT_TRUE(f.contains(n)) << n;
    EXPECT_EQ(f["array"].size(), 21u);
    EXPECT_EQ(f["h_dir"], 90);
    EXPECT_EQ(f["endx"], 100);
}

TEST(Dump, colours_set_through_the_field_listing) {
    auto g = test::makeGame();
    Controller* c = controllerOf(*g);
    // Changes one field by name and leaves the rest alone. The visitor gets references, so writing
    // to v has to reach the controller. It sees a colour as text, while c->white is compared as an
    // rgba value, so fields() must convert the changed text back.
    struct SetWhite : FieldVisitor {
        void field(const char* n, std::string& v) override {
            if (std::string(n) == "white") v = "#123456";
        }
        void field(const char*, double&) override {}
        void field(const char*, int&) override {}
        void field(const char*, bool&) override {}
        void field(const char*, InstanceId&) override {}
        void field(const char*, const Sprite*&) override {}
        void field(const char*, std::span<double>) override {}
        void field(const char*, std::span<int>) override {}
        void field(const char*, std::vector<double>&) override {}
    } set;
    c->fields(set);
    EXPECT_EQ(c->white, rgba(0x12, 0x34, 0x56));
}

}  // namespace
}  // namespace wp
