// The game as built and installed: `cmake --install` into a prefix, the installed game found its
// data under the prefix wherever the prefix is moved, and an executable without its data (or with
// a piece of it missing) refuses to start with one line saying why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/draw/image.h"
#include "platform/draw/png_io.h"

namespace wp {
namespace {

namespace fs = std::filesystem;

fs::path freshDir(const std::string& what) { return test::freshDataDir(what); }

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
    std::string line = "cd " + quoted(cwd) + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + command +
                       " >" + quoted(out) + " 2>" + quoted(err);
    Ran r;
    int s = std::system(line.c_str());
    r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    r.out = readFile(out);
    r.err = readFile(err);
    fs::remove(out);
    fs::remove(err);
    return r;
}

// Hole1's pinned solution: the input script and its last frame.
struct Solution {
    std::string input;
    long lastFrame = 0;
    int strokes = 0;
};

Solution hole1() {
    std::ifstream in(WP_TEST_DIR "/game/zone1_solutions.jsonl");
    for (std::string line; std::getline(in, line);) {
        nlohmann::json j = nlohmann::json::parse(line);
        if (j["room"] != "Hole1") continue;
        Solution s;
        s.strokes = j["strokes"].get<int>();
        for (const auto& l : j["input"]) {
            s.input += l.get<std::string>() + "\n";
            s.lastFrame = std::max(s.lastFrame, std::stol(l.get<std::string>()));
        }
        return s;
    }
    return {};
}

TEST(Install, the_installed_game_moved_elsewhere_plays_hole1_from_another_folder) {
    fs::path top = freshDir("install");
    fs::path prefix = top / "prefix";
    Ran inst =
        run(top, quoted(WP_CMAKE) + " --install " + quoted(WP_BUILD_DIR) + " --prefix " + quoted(prefix));
    ASSERT_EQ(inst.status, 0) << inst.out << inst.err;

    for (const char* f : {"bin/wickputt", "share/wickputt/assets/sprites/spr_ball.txt",
                          "share/wickputt/assets/sounds/ball.sfx", "share/wickputt/levels/Hole1.tmj",
                          "share/applications/wickputt.desktop"})
        EXPECT_TRUE(fs::is_regular_file(prefix / f)) << f;
    std::string desktop = readFile(prefix / "share/applications/wickputt.desktop");
    EXPECT_NE(desktop.find("\nExec=wickputt\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nIcon=wickputt\n"), std::string::npos) << desktop;
    for (int size : {32, 64, 128, 256}) {
        std::string dir = std::to_string(size) + "x" + std::to_string(size);
        Image icon;
        ASSERT_TRUE(readPng((prefix / "share/icons/hicolor" / dir / "apps/wickputt.png").string(), icon))
            << dir;
        EXPECT_EQ(icon.w, size);
        EXPECT_EQ(icon.h, size);
        // Drawn from the game's art: the ball's and the flag's light, the grass, the outlines, and
        // transparent cut corners.
        EXPECT_EQ(icon.at(0, 0), 0u) << dir;
        for (Rgba c : {rgba(0xFF, 0xFF, 0x9B), rgba(0x07, 0xB7, 0x41), rgba(0x03, 0x86, 0x72)})
            EXPECT_NE(std::find(icon.px.begin(), icon.px.end(), c), icon.px.end())
                << dir << " " << std::hex << c;
    }

    // Nothing of the prefix's path is built in: it works moved.
    fs::path moved = top / "moved";
    fs::rename(prefix, moved);
    fs::path elsewhere = top / "elsewhere", save = top / "save";
    fs::create_directories(elsewhere);
    Solution s = hole1();
    ASSERT_GT(s.lastFrame, 0) << "no Hole1 solution";
    std::ofstream(elsewhere / "hole1.txt") << s.input;
    long last = s.lastFrame + 300;
    Ran play = run(elsewhere, quoted(moved / "bin/wickputt") +
                                  " --headless --room Hole1 --seed 1 --input hole1.txt" + " --data-dir " +
                                  quoted(save) + " --frames " + std::to_string(last) + " --dump " +
                                  std::to_string(last));
    ASSERT_EQ(play.status, 0) << play.err;
    nlohmann::json dump = nlohmann::json::parse(play.out);
    EXPECT_EQ(dump["room"], "Hole1");
    bool sunk = false;
    for (const auto& i : dump["instances"])
        if (i["kind"] == "ball") sunk = i["fields"]["in"] == 1;
    EXPECT_TRUE(sunk) << "the ball is not in the cup";
    EXPECT_EQ(dump["globals"]["stotal"], s.strokes);
    // The save went to --data-dir, nothing to the folder it was started from.
    EXPECT_TRUE(fs::is_regular_file(save / "wpsave.ini"));
    std::vector<std::string> left;
    for (const fs::directory_entry& e : fs::directory_iterator(elsewhere))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"hole1.txt"});
    fs::remove_all(top);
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
    EXPECT_EQ(r.err, "wickputt: the game's data (assets/ and levels/) is in neither " + dir.string() +
                         " nor " + (dir.parent_path() / "share/wickputt").string() + "\n");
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
