#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/sound/export.h"
#include "platform/sound/mixer.h"

namespace wp {
namespace {

namespace fs = std::filesystem;

// A throwaway assets folder with a sounds/ folder holding the given files.
class SoundFolder : public ::testing::Test {
  protected:
    fs::path root =
        fs::temp_directory_path() /
        ("wp_sound_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "sounds");
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(root / "sounds" / name) << text;
    }
    std::string errorOf() {
        try {
            Mixer m(root.string());
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
};

const char* kTick =
    "cue tick\n"
    "  layer\n"
    "    wave sine\n"
    "    freq A5\n"
    "    decay 0.05\n"
    "    sustain 0\n"
    "    gate 0.05\n";

const char* kTune =
    "tempo 120\nbeats 2\nsteps 2\nbars 2\n"
    "instrument i\n  wave triangle\n"
    "track t\n  instrument i\n  pattern A\n    | C4 - E4 . |\n  play A*2\n";

TEST_F(SoundFolder, reads_effects_and_songs_from_the_folder) {
    write("a.sfx", std::string(kTick) + "cue tock like tick\n  pitch -12\n");
    write("tune.song", kTune);
    write("notes.txt", "not sound data");
    Mixer m(root.string());
    // Effects are named by the cue lines inside the file, a song by its file name; notes.txt is
    // passed over.
    EXPECT_EQ(m.cueNames(), (std::vector<std::string>{"tick", "tock", "tune"}));
    EXPECT_TRUE(m.isSong("tune"));
    EXPECT_EQ(m.lengthSamples("tune"), 2 * 2 * Mixer::kRate / 2);  // 4 beats at 120
}

TEST_F(SoundFolder, a_missing_folder_is_named) {
    fs::remove_all(root / "sounds");
    EXPECT_NE(errorOf().find((root / "sounds").string()), std::string::npos);
}

TEST_F(SoundFolder, bad_data_is_reported_with_its_file_and_line) {
    struct Case {
        const char* file;
        std::string text;
        const char* expect;
    };
    const Case cases[] = {
        {"a.sfx", "cue x\n  layer\n    wav sine\n", "a.sfx:3: unknown layer key 'wav'"},
        {"a.sfx", "cue x\n  layer\n    freq H4\n", "a.sfx:3: 'H4' is not a number"},
        {"a.sfx", "cue x like y\n  pitch 1\n", "a.sfx:1: cue 'y' (after 'like') is not defined"},
        {"a.sfx", std::string(kTick) + kTick, "a.sfx:8: cue 'tick' is defined twice"},
        {"a.sfx", "cue x\n  layer\n    gate loop\n", "needs a 'loop' cue"},
        {"t.song",
         "tempo 120\nbeats 2\nbars 1\ninstrument i\n  wave sine\ntrack t\n  instrument i\n"
         "  pattern A\n    | C4 E4 |\n",
         "t.song:9: a bar has 2 steps, expected 8"},
        {"t.song",
         "tempo 120\nbeats 2\nsteps 1\nbars 2\ninstrument i\n  wave sine\ntrack t\n  instrument i\n"
         "  pattern A\n    | C4 E4 |\n  play A\n",
         "t.song:7: track 't' plays 1 bars, the song has 2"},
    };
    for (const Case& c : cases) {
        SetUp();
        write(c.file, c.text);
        EXPECT_NE(errorOf().find(c.expect), std::string::npos) << errorOf();
    }
}

TEST_F(SoundFolder, export_writes_one_wav_per_cue) {
    write("a.sfx", kTick);
    write("tune.song", kTune);
    Mixer m(root.string());
    fs::path dir = root / "out" / "wav";
    exportSounds(m, dir.string());
    for (const char* n : {"tick", "tune"}) {
        fs::path f = dir / (std::string(n) + ".wav");
        ASSERT_TRUE(fs::exists(f)) << f;
        // 44-byte header, then 4 bytes a stereo frame
        EXPECT_EQ(fs::file_size(f), 44 + 4 * m.renderCue(n).size() / 2) << n;
    }
    std::ifstream in(dir / "tick.wav", std::ios::binary);
    char head[12];
    in.read(head, 12);
    EXPECT_EQ(std::string(head, 4), "RIFF");
    EXPECT_EQ(std::string(head + 8, 4), "WAVE");
}

TEST_F(SoundFolder, export_to_an_unwritable_place_throws) {
    write("a.sfx", kTick);
    Mixer m(root.string());
    // A plain file in the middle of the path blocks folder creation for every user, root included,
    // which a read-only folder would not.
    std::ofstream(root / "file") << "x";
    EXPECT_THROW(exportSounds(m, (root / "file" / "sub").string()), std::runtime_error);
}

}  // namespace
}  // namespace wp
