#include "platform/ini.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace wp {
namespace {

// The process id keeps runs at the same time apart, but tests within one process share the folder,
// so each uses a file name of its own.
std::string tempPath(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("wickputt-ini-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

TEST(Ini, numbers_round_trip_through_a_file) {
    std::string path = tempPath("round.ini");
    // A leftover from an earlier process with the same id would break the check that the file does
    // not exist yet.
    std::filesystem::remove(path);
    EXPECT_FALSE(IniFile::exists(path));
    IniFile f;
    f.open(path);
    f.write("Strokes", "stroke0", 3);
    f.write("Locked", "locked", 74);
    // One third has no short decimal form, so the exact comparison after reading fails if the text
    // drops digits.
    f.write("Odd", "third", 1.0 / 3.0);
    ASSERT_TRUE(f.close());
    EXPECT_TRUE(IniFile::exists(path));
    IniFile r;
    r.open(path);
    EXPECT_EQ(r.read("Strokes", "stroke0", 0), 3);
    EXPECT_EQ(r.read("Locked", "locked", 2), 74);
    EXPECT_EQ(r.read("Odd", "third", 0), 1.0 / 3.0);
    // This key was never written, so the default 7 comes back.
    EXPECT_EQ(r.read("Strokes", "stroke1", 7), 7);
    r.close();
}

TEST(Ini, garbled_file_keeps_what_it_can_and_defaults_the_rest) {
    IniFile f;
    f.parse(
        "[Strokes]\nstroke0=\"4\"\nstroke1=abc\nstroke2=\nstroke3=1e999\n\x01\xff garbage line\n"
        "[Broken\nstroke4=9\n[Settings]\n sound = 0 \nmusic=\"1\"\n=5\n[Strokes]\nstroke5=2");
    EXPECT_EQ(f.read("Strokes", "stroke0", 0), 4);
    EXPECT_EQ(f.read("Strokes", "stroke1", 0), 0);  // not a number
    EXPECT_EQ(f.read("Strokes", "stroke2", 8), 8);  // empty
    EXPECT_EQ(f.read("Strokes", "stroke3", 0), 0);  // out of range
    EXPECT_EQ(f.read("Strokes", "stroke4", 0), 0);  // under a broken header
    EXPECT_EQ(f.read("Strokes", "stroke5", 0), 2);  // a section seen twice merges
    EXPECT_EQ(f.read("Settings", "sound", 1), 0);
    EXPECT_EQ(f.read("Settings", "music", 0), 1);
}

TEST(Ini, killed_writer_leaves_old_or_new_contents_never_a_torn_file) {
    std::string path = tempPath("torn.ini");
    auto contents = [](int gen) {
        IniFile f;
        for (int i = 0; i < 400; ++i) f.write("Strokes", "stroke" + std::to_string(i), gen);
        return f.text();
    };
    for (int round = 1; round <= 12; ++round) {
        ASSERT_TRUE(writeFileAtomic(path, contents(0)));
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int gen = 1;; ++gen) writeFileAtomic(path, contents(gen % 2 ? round : 0));
        }
        ::usleep(1000 + 1500 * round);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        EXPECT_TRUE(text == contents(0) || text == contents(round))
            << "round " << round << ", " << text.size() << " bytes";
    }
}

// Two games sharing a data folder: each writes through a temporary file of its own, so the save
// is always one writer's whole text; what killed writers leave is cleared at the next start.
TEST(Ini, two_writers_sharing_a_folder_never_tear_the_file_and_their_leftovers_are_cleared) {
    std::string path = tempPath("shared.ini");
    auto contents = [](int gen) {
        IniFile f;
        for (int i = 0; i < 400; ++i) f.write("Strokes", "stroke" + std::to_string(i), gen);
        return f.text();
    };
    for (int round = 1; round <= 6; ++round) {
        ASSERT_TRUE(writeFileAtomic(path, contents(0)));
        pid_t pids[2];
        // Writer 0 fills its text with 1 and writer 1 with 2; 0 remains valid if neither finished
        // a write.
        for (int w = 0; w < 2; ++w) {
            pids[w] = ::fork();
            ASSERT_GE(pids[w], 0);
            if (pids[w] == 0)
                for (;;) writeFileAtomic(path, contents(w + 1));
        }
        ::usleep(3000 + 2000 * round);
        // Both writers must be dead and reaped before the file is read and the folder cleared, or
        // one could still create a temporary.
        for (pid_t p : pids) ::kill(p, SIGKILL);
        for (pid_t p : pids) ::waitpid(p, nullptr, 0);
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        EXPECT_TRUE(text == contents(0) || text == contents(1) || text == contents(2))
            << "round " << round << ", " << text.size() << " bytes";
        removeStaleTemporaries(path);
        // The trailing dot in the prefix leaves the save itself out of the check.
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
            EXPECT_FALSE(e.path().filename().string().starts_with("shared.ini.")) << e.path();
    }
}

TEST(Ini, a_refused_file_is_never_written) {
    // A folder stands where the file should be, which makes open refuse the path.
    std::string dir = tempPath("refused");
    std::filesystem::create_directories(dir);
    IniFile f;
    EXPECT_EQ(f.open(dir), IniFile::Opened::Refused);
    EXPECT_EQ(f.problem(), "a folder, not a file");
    EXPECT_FALSE(f.writable());
    f.write("Strokes", "stroke0", 3);
    // With a refused file, flush and close report success although nothing reaches the disk.
    EXPECT_TRUE(f.flush());
    EXPECT_EQ(f.read("Strokes", "stroke0", 0), 3);  // kept in memory
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

TEST(Ini, number_format_is_plain_for_whole_numbers) {
    EXPECT_EQ(IniFile::formatNumber(2), "2");
    EXPECT_EQ(IniFile::formatNumber(-7), "-7");
    EXPECT_EQ(IniFile::formatNumber(0.5), "0.5");
}

}  // namespace
}  // namespace wp
