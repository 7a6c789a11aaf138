#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/controller.h"
#include "core/save_file.h"
#include "game_fixture.h"
#include "platform/ini.h"

namespace wp {
namespace {

void writeText(const std::string& dir, const std::string& text) {
    std::ofstream(dir + "/" + save::kFileName) << text;
}

IniFile readSave(const Game& g) {
    IniFile ini;
    ini.parse([&] {
        std::ifstream in(save::path(g));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());
    return ini;
}

std::unique_ptr<Game> startWith(const std::string& fileText) {
    test::GameSetup s;
    s.room = kRoomTitlescreen;
    if (!fileText.empty()) s.beforeStart = [fileText](const std::string& dir) { writeText(dir, fileText); };
    return test::makeGame(s);
}

TEST(SaveFile, first_start_creates_every_key_with_its_default) {
    auto g = startWith("");
    IniFile ini = readSave(*g);
    for (int i = 0; i < kTableSize; ++i) EXPECT_EQ(ini.read("Strokes", save::strokeKey(i), -1), 0) << i;
    EXPECT_EQ(ini.read("Strokes", "stroke73", -1), -1);
    EXPECT_EQ(ini.read("Locked", "locked", -1), 2);
    for (const char* t : {"trophy1", "trophy2", "trophy3", "trophy4"}) EXPECT_EQ(ini.read("Trophies", t, -1), 0);
    EXPECT_EQ(ini.read("Stroketotal", "stroketotal", -1), 0);
    EXPECT_EQ(ini.read("Settings", "sound", -1), 1);
    EXPECT_EQ(ini.read("Settings", "music", -1), 1);

    Controller* c = controllerOf(*g);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(g->global.lockedhole, 2);
    EXPECT_TRUE(isUnlocked(kRoomFirstHole, g->global.lockedhole));
    EXPECT_FALSE(isUnlocked(kRoomFirstHole + 1, g->global.lockedhole));
    EXPECT_EQ(c->p[0], 5);
    EXPECT_EQ(c->ripple, 0);
}

TEST(SaveFile, a_file_with_only_settings_loads_defaults_and_keeps_the_settings) {
    const std::string text = "[Settings]\nsound=0\nmusic=0\n";
    auto g = startWith(text);
    Controller* c = controllerOf(*g);
    for (double s : c->r) EXPECT_EQ(s, 0);
    EXPECT_EQ(g->global.lockedhole, 2);
    EXPECT_EQ(g->global.trophy1 + g->global.trophy2 + g->global.trophy3 + g->global.trophy4, 0);
    EXPECT_EQ(g->global.stotal, 0);
    EXPECT_EQ(c->sound, 0);
    EXPECT_EQ(c->music, 0);
    // Loading an existing file writes nothing.
    std::ifstream in(save::path(*g));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

TEST(SaveFile, progress_reads_back_as_written_and_odd_values_are_kept) {
    auto g = startWith(
        "[Strokes]\nstroke0=3\nstroke5=2.5\nstroke72=9\nstroke6=1e300\n"
        "[Trophies]\ntrophy2=3\ntrophy4=7\n[Locked]\nlocked=80\n[Stroketotal]\nstroketotal=1234\n");
    Controller* c = controllerOf(*g);
    EXPECT_EQ(c->r[0], 3);
    EXPECT_EQ(c->r[5], 2.5);
    EXPECT_EQ(c->r[6], 1e300);
    EXPECT_EQ(c->r[72], 9);
    EXPECT_EQ(g->global.trophy2, 3);
    EXPECT_EQ(g->global.trophy4, 7);
    EXPECT_EQ(g->global.lockedhole, 80);  // above 74 is legal: the L key raises it without limit
    EXPECT_EQ(g->global.stotal, 1234);
    EXPECT_EQ(c->sound, 1);
    EXPECT_EQ(c->music, 1);
    EXPECT_EQ(c->p[5], 2);  // pars never come from the file
}

TEST(SaveFile, values_that_are_not_finite_numbers_read_as_the_default) {
    auto g = startWith(
        "[Strokes]\nstroke0=abc\nstroke1=nan\nstroke2=inf\nstroke3=1e999\nstroke4=\nstroke5=4x\n"
        "[Locked]\nlocked=NaN\n[Settings]\nsound=-inf\nmusic=on\n");
    Controller* c = controllerOf(*g);
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(c->r[std::size_t(i)], 0) << i;
    EXPECT_EQ(g->global.lockedhole, 2);
    EXPECT_EQ(c->sound, 1);
    EXPECT_EQ(c->music, 1);
}

TEST(SaveFile, each_write_touches_only_its_keys) {
    auto g = startWith("[Settings]\nsound=1\nmusic=1\n");
    Controller* c = controllerOf(*g);
    c->r[0] = 4;
    c->r[71] = 6;
    g->global.lockedhole = 3;
    g->global.trophy3 = 2;
    g->global.stotal = 17;
    c->music = 0;

    save::writeStrokes(*g, *c);
    IniFile ini = readSave(*g);
    EXPECT_EQ(ini.read("Strokes", "stroke0", -1), 4);
    EXPECT_EQ(ini.read("Strokes", "stroke71", -1), 6);
    EXPECT_EQ(ini.read("Strokes", "stroke72", -1), 0);
    EXPECT_EQ(ini.read("Locked", "locked", -1), -1);

    save::writeLocked(*g);
    save::writeTrophies(*g);
    save::writeStrokeTotal(*g);
    save::writeMusic(*g, *c);
    ini = readSave(*g);
    EXPECT_EQ(ini.read("Locked", "locked", -1), 3);
    EXPECT_EQ(ini.read("Trophies", "trophy3", -1), 2);
    EXPECT_EQ(ini.read("Trophies", "trophy1", -1), 0);
    EXPECT_EQ(ini.read("Stroketotal", "stroketotal", -1), 17);
    EXPECT_EQ(ini.read("Settings", "music", -1), 0);
    EXPECT_EQ(ini.read("Settings", "sound", -1), 1);
    EXPECT_FALSE(std::filesystem::exists(save::path(*g) + ".tmp"));

    // The next run starts from what was written, inverse aiming off again.
    test::GameSetup s;
    s.room = kRoomTitlescreen;
    s.dataDir = std::filesystem::path(save::path(*g)).parent_path().string();
    auto next = test::makeGame(s);
    Controller* c2 = controllerOf(*next);
    EXPECT_EQ(c2->r[0], 4);
    EXPECT_EQ(next->global.lockedhole, 3);
    EXPECT_EQ(next->global.trophy3, 2);
    EXPECT_EQ(c2->music, 0);
    EXPECT_EQ(c2->ripple, 0);
}

TEST(SaveFile, leaving_a_hole_reads_its_completed_result_back) {
    auto g = startWith("[Strokes]\nstroke5=3\n");
    Controller* c = controllerOf(*g);
    c->r[5] = 9;  // the abandoned attempt's running count
    c->r[6] = 7;
    save::readStrokeBack(*g, *c, 5);
    EXPECT_EQ(c->r[5], 3);
    EXPECT_EQ(c->r[6], 7);
    save::readStrokeBack(*g, *c, 6);  // never completed: its key is missing
    EXPECT_EQ(c->r[6], 0);
}

}  // namespace
}  // namespace wp
