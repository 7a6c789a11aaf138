// Every sprite and cue the code names is required at start-up: the code names them only through
// declared literals ("spr_ball"_sprite, "putt"_cue), each collected before main(), and a game
// whose assets lack one does not start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/draw/sprite_bank.h"
#include "platform/game.h"

namespace wp {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = WP_SOURCE_DIR;

fs::path freshDir(const std::string& what) { return test::freshDataDir(what); }

// A copy of the game's assets with one thing taken out.
fs::path assetsWithout(const std::function<void(const fs::path&)>& takeOut) {
    fs::path dir = freshDir("assets") / "assets";
    fs::copy(kSource / "assets", dir, fs::copy_options::recursive);
    takeOut(dir);
    return dir;
}

// Removes one cue from an effect file: its `cue` line and every line up to the next cue.
void removeCue(const fs::path& file, const std::string& cue) {
    std::ifstream in(file);
    std::ostringstream out;
    bool skipping = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("cue ", 0) == 0) skipping = line == "cue " + cue;
        if (!skipping) out << line << '\n';
    }
    in.close();
    std::ofstream(file) << out.str();
}

GameOptions optionsFor(const fs::path& assets) {
    GameOptions o;
    o.assetsDir = assets.string();
    o.dataDir = freshDir("data").string();
    o.pixels = false;
    return o;
}

bool has(const std::vector<std::string>& names, const std::string& n) {
    return std::find(names.begin(), names.end(), n) != names.end();
}

TEST(StartupAssets, the_names_written_anywhere_in_the_code_are_collected_and_the_game_has_each) {
    std::vector<std::string> sprites = declaredSprites(), cues = declaredCues();
    // Named in switches, in tables at namespace scope and inside a function, and in the engine's
    // own font set-up.
    for (const char* n : {"spr_cursor5", "spr_c4s1", "spr_triplebogey4", "spr_font"})
        EXPECT_TRUE(has(sprites, n)) << n;
    for (const char* n : {"wallbounce3", "sand6", "birdloop", "Ball_Into_Hole"})
        EXPECT_TRUE(has(cues, n)) << n;

    Game game(optionsFor(kSource / "assets"));
    for (const std::string& n : sprites) EXPECT_NE(game.sprites().find(n), nullptr) << n;
    for (const std::string& n : cues) EXPECT_TRUE(game.sound().has(n)) << n;
}

TEST(StartupAssets, a_missing_sprite_or_cue_stops_start_up_with_its_name) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> takeOut;
        std::string message;
    };
    const Case cases[] = {
        {"an art file", [](const fs::path& a) { fs::remove(a / "sprites" / "spr_ball.txt"); },
         "missing sprite: spr_ball"},
        {"a font", [](const fs::path& a) { fs::remove(a / "fonts" / "spr_bfont.txt"); },
         "missing sprite: spr_bfont"},
        {"an effect cue", [](const fs::path& a) { removeCue(a / "sounds" / "menu.sfx", "lockedstage"); },
         "missing sound cue: lockedstage"},
        {"a song", [](const fs::path& a) { fs::remove(a / "sounds" / "song3.song"); },
         "missing sound cue: song3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path assets = assetsWithout(c.takeOut);
        try {
            Game game(optionsFor(assets));
            ADD_FAILURE() << "the game started";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message + " (assets: " + assets.string() + ")");
        }
        fs::remove_all(assets.parent_path());
    }
}

TEST(StartupAssets, a_missing_achievements_table_stops_the_start_with_the_file_it_wanted) {
    fs::path assets = assetsWithout([](const fs::path& a) { fs::remove(a / "achievements.ini"); });
    Game game(optionsFor(assets));
    buildGame(game);
    try {
        game.start(kRoomFirstHole);
        ADD_FAILURE() << "the game started";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find((assets / "achievements.ini").string()), std::string::npos)
            << e.what();
    }
    fs::remove_all(assets.parent_path());
}

// The sprite bank and the mixer take any name (the map loader, the dump, tools and tests need
// that); the game's code goes through Game::sprite and Game::cues, which take declared names
// only, so a name it uses cannot escape the start-up check. This keeps the by-name doors shut to
// it. The tools (level checker, solver) work on names read from maps and may use them.
TEST(StartupAssets, game_code_reaches_art_and_sound_only_by_declared_name) {
    const std::regex rawDoor(R"(\bsound\(\)|\bMixer\b|\bSpriteBank\b|\bsprites\(\))");
    const std::regex fonts(R"(buildFonts\(\w+\.sprites\(\)\))");  // hands the bank to the engine's fonts
    std::vector<std::string> found;
    int files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(kSource / "src")) {
        fs::path rel = fs::relative(e.path(), kSource / "src");
        std::string top = rel.begin()->string();
        if (!e.is_regular_file() || top == "platform" || top == "tools" || top == "main.cpp") continue;
        if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
        ++files;
        std::ifstream in(e.path());
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            ++n;
            std::string code = line.substr(0, line.find("//"));
            if (code.find("#include") != std::string::npos) continue;
            code = std::regex_replace(code, fonts, "");
            if (std::regex_search(code, rawDoor))
                found.push_back(rel.string() + ":" + std::to_string(n) + ": " + line);
        }
    }
    ASSERT_GT(files, 0) << "no game code found under " << (kSource / "src");
    std::string list;
    for (const std::string& f : found) list += "\n  " + f;
    EXPECT_TRUE(found.empty()) << "game code naming art or sound by a plain string:" << list;
}

}  // namespace
}  // namespace wp
