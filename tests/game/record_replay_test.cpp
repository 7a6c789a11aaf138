// --record writes the run's input as a script; played back with --input it gives the same game.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "game_fixture.h"

namespace wp {
namespace {

// Runs the game headless and returns its standard output, or an empty string if the pipe can't be
// opened. A non-zero exit status fails the test, but the output read so far is still returned.
std::string runGame(const std::string& args) {
    std::string cmd = std::string(WP_BINARY) + " --headless " + args;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "";
    std::string out;
    char buf[1 << 16];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << cmd;
    return out;
}

TEST(RecordReplay, a_recorded_run_played_back_is_the_same_game) {
    std::string dir = test::freshDataDir();
    std::ofstream(dir + "/input.txt") << "60 press 200 378\n61 move 7.83 298.4\n72 release 7.83 298.4\n"
                                         "100 key R\n150 press 10.5 20.25\n150 release 11 21\n";
    // Frames 73 and 151 each come just after a release, at 72 and 150, and 240 is the last frame.
    std::string common = " --room Hole1 --seed 3 --frames 240 --dump 73,151,240";
    std::string played = runGame("--data-dir " + dir + "/a --input " + dir + "/input.txt --record " + dir +
                                 "/rec.txt" + common);
    std::ifstream rec(dir + "/rec.txt");
    std::stringstream text;
    text << rec.rdbuf();
    EXPECT_EQ(text.str().rfind("# wickputt replay --room Hole1 --seed 3\n", 0), 0u) << text.str();
    // A data folder of its own keeps the first run's save from affecting the replay.
    std::string again = runGame("--data-dir " + dir + "/b --input " + dir + "/rec.txt" + common);
    // Without this, two runs that both printed nothing would compare equal.
    EXPECT_FALSE(played.empty());
    EXPECT_EQ(played, again);
}

}  // namespace
}  // namespace wp
