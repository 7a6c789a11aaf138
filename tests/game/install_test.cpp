// Where the built game finds its data: an executable without its data beside it (or with a piece
// of it missing) refuses to start with one line saying why.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace wp {
namespace {

namespace fs = std::filesystem;

fs::path freshDir(const std::string& what) {
    static int counter = 0;
    fs::path dir = fs::temp_directory_path() /
                   ("wickputt-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Ran {
    int status = -1;
    std::string out, err;
};

// Runs a command line in `cwd` with its output and errors caught.
Ran run(const fs::path& cwd, const std::string& command) {
    fs::path out = cwd / "run.out", err = cwd / "run.err";
    std::string line = "cd " + quoted(cwd) + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + command + " >" +
                       quoted(out) + " 2>" + quoted(err);
    Ran r;
    int s = std::system(line.c_str());
    r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    r.out = readFile(out);
    r.err = readFile(err);
    fs::remove(out);
    fs::remove(err);
    return r;
}

// A folder holding a copy of the built game and, if asked, data beside it.
fs::path gameCopy(const std::string& what) {
    fs::path dir = freshDir(what);
    fs::copy_file(WP_BINARY, dir / "wickputt");
    fs::permissions(dir / "wickputt", fs::perms::owner_all);
    return dir;
}

TEST(Install, the_game_never_looks_for_its_data_where_it_was_built) {
    fs::path dir = gameCopy("alone");
    Ran r = run(dir, "./wickputt --headless --frames 1 --data-dir save");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "wickputt: the game's data (assets/ and levels/) is in neither " + dir.string() + " nor " +
                         (dir.parent_path() / "share/wickputt").string() + "\n");
    fs::remove_all(dir);
}

TEST(Install, a_game_whose_data_lacks_a_sprite_stops_at_start_up_naming_it) {
    fs::path dir = gameCopy("nosprite");
    fs::copy(WP_SOURCE_DIR "/assets", dir / "assets", fs::copy_options::recursive);
    fs::create_directory_symlink(WP_SOURCE_DIR "/levels", dir / "levels");
    fs::remove(dir / "assets/sprites/spr_cup.txt");
    Ran r = run(dir, "./wickputt --headless --frames 1 --data-dir save");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "wickputt: missing sprite: spr_cup (assets: " + (dir / "assets").string() + ")\n");
    EXPECT_EQ(r.out, "");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace wp
