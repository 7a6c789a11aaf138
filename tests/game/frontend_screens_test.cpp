#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/controller.h"
#include "frontend/finalscreen.h"
#include "frontend/firstscreen.h"
#include "frontend/hand.h"
#include "frontend/levelselect.h"
#include "frontend_fixture.h"
#include "named_fields.h"

namespace wp {
namespace {

using test::Driver;
using test::Save;

// Splits at each "\r\n" and keeps empty lines, which the layout checks rely on: "A\r\n\r\nB" gives
// "A", "" and "B". What follows the last break is added even when it is empty, so an empty text
// gives one empty line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i; (i = text.find("\r\n", start)) != std::string::npos; start = i + 2)
        out.push_back(text.substr(start, i - start));
    out.push_back(text.substr(start));
    return out;
}

TEST(FrontInstructions, speak_of_the_mouse_on_desktops_and_of_tapping_on_phones) {
    struct Case {
        const char* platform;
        const char* first;
        const char* hint;
        std::size_t lines;
    };
    const Case cases[] = {{"desktop", "USE THE MOUSE", "USE THE ARROW KEYS ", 8},
                          {"android", "TAP AND DRAG ", "PRESS PAUSE THEN", 7},
                          {"ios", "TAP AND DRAG ", "PRESS PAUSE THEN", 7}};
    for (const Case& k : cases) {
        auto g = test::makeGame(test::frontEnd(kRoomMenu, Save{}, k.platform));
        ASSERT_TRUE(g->exists<Firstscreen>()) << k.platform;
        Hand* h = g->first<Hand>();
        ASSERT_TRUE(h);
        // The wording is chosen by the hand's visible flag, not by the platform's name.
        std::vector<std::string> lines = linesOf(Firstscreen::text(h->visible));
        // Text lines with one blank line between them and two before the last.
        std::vector<std::string> text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            bool blank = lines[i].empty();
            // For 8 texts there are 16 lines: texts at the even places 0 to 12, blanks at the odd
            // ones up to 11, two blanks at 13 and 14, and the last text at 15. For 7 texts the two
            // blanks are at 11 and 12 of 14 lines.
            bool expectBlank = i + 1 == lines.size() ? false : i + 3 >= lines.size() || i % 2 == 1;
            EXPECT_EQ(blank, expectBlank) << k.platform << " line " << i;
            if (!blank) text.push_back(lines[i]);
        }
        ASSERT_EQ(text.size(), k.lines) << k.platform;
        EXPECT_EQ(text.front(), k.first);
        EXPECT_EQ(text.back(), "ENJOY!");
        EXPECT_NE(std::find(text.begin(), text.end(), k.hint), text.end()) << k.platform;
    }
}

TEST(FrontInstructions, a_tap_slides_on_to_the_first_hole_and_further_taps_only_sound) {
    auto g = test::makeGame(test::frontEnd(kRoomMenu, Save{}));
    Driver d(*g);
    d.frames(60);
    Firstscreen* f = g->first<Firstscreen>();
    test::tap(d, 100, 100);
    EXPECT_EQ(f->moveon, 1);
    d.frames(3);
    d.press(100, 100).frame();
    EXPECT_TRUE(test::cueStarted(*g, "Nextlevel"));
    EXPECT_EQ(f->moveon, 1);
    d.release(100, 100).frame();
    int frames = 0;
    while (g->room() == kRoomMenu && frames++ < 60) d.frame();
    EXPECT_EQ(g->room(), kRoomFirstHole);
}

TEST(FrontHand, takes_the_colours_of_the_screen_under_it) {
    struct Case {
        int room;
        double iii;  // level select scroll, where the room is Menu
        int pair;
    };
    // The pair goes up by 2 with each zone. Rooms 20, 38 and 56 are the first holes of zones 2, 3
    // and 4; in the menu the scroll decides, changing at 100, 300 and so on, halfway between two
    // pages.
    const Case cases[] = {{kRoomTitlescreen, 0, 0},
                          {kRoomFirstHole, 0, 0},
                          {20, 0, 2},
                          {38, 0, 4},
                          {56, 0, 6},
                          {kRoomMenu, -200, 0},
                          {kRoomMenu, 99, 0},
                          {kRoomMenu, 101, 2},
                          {kRoomMenu, 301, 4},
                          {kRoomMenu, 600, 6}};
    for (const Case& k : cases) {
        Save s;
        // Strokes on the save bring up the level select in the menu; without them the instructions
        // would stand there and iii could not be set.
        s.locked = 5;
        s.stotal = 1;
        auto g = test::makeGame(test::frontEnd(k.room, s));
        Hand* h = ensureHand(*g);
        // No frame runs between this and the check, so the menu cannot scroll back towards its own
        // page first.
        if (LevelSelect* ls = g->first<LevelSelect>()) ls->iii = k.iii;
        EXPECT_EQ(h->framePair(), k.pair) << k.room << " " << k.iii;
    }
}

TEST(FrontHand, a_lifted_pyramid_takes_the_night_pair_whatever_the_zone) {
    // These rooms would give the pairs 2 and 6, so getting 8 in both shows that the night comes
    // before the zone.
    for (int room : {20, 60}) {
        auto g = test::makeGame(test::frontEnd(room));
        Hand* h = ensureHand(*g);
        Instance* p = g->create(test::kindOrStandIn("pyramid", {{"grounded", 1}}), 100, 100);
        EXPECT_NE(h->framePair(), 8);
        // The field is set by name because the pyramid is held here as a plain Instance.
        setField(*p, "grounded", 0);
        EXPECT_EQ(h->framePair(), 8) << room;
    }
}

TEST(FrontHand, squashes_a_frame_after_each_release_and_settles) {
    auto g = test::makeGame(test::frontEnd(kRoomTitlescreen));
    Hand* h = g->first<Hand>();
    ASSERT_TRUE(h);
    Driver d(*g);
    d.press(100, 100).frame();
    d.release(100, 100).frame();
    // The release frame itself still shows the hand unsquashed; the change comes with the next
    // frame, wider and flatter.
    EXPECT_EQ(h->xscale, 1);
    d.frame();
    EXPECT_GT(h->xscale, 1);
    EXPECT_LT(h->yscale, 1);
    d.frames(120);
    EXPECT_NEAR(h->xscale, 1, 1e-3);
    EXPECT_NEAR(h->yscale, 1, 1e-3);
}

// Whether anything is drawn on the GUI layer where the hand stands for the pointer (its fingertip
// at the pointer, the hand 16 by 20 units about it).
bool inkUnderPointer(Game& g) {
    const Image& img = g.guiImage();
    // GUI pixels per unit, with the shorter side of the GUI taken as 200 units: a side of 400
    // gives 2, and the box searched below is then 32 by 40 pixels.
    double s = std::min(g.gui.width, g.gui.height) / 200;
    // The pointer is known in room coordinates, so the view's corner is taken off before scaling.
    int x0 = int((g.mouseX() - g.view.x) * s), y0 = int((g.mouseY() - g.view.y) * s);
    for (int y = y0; y < y0 + int(20 * s); ++y)
        for (int x = x0 - int(6 * s); x < x0 + int(10 * s); ++x)
            if (img.inside(x, y) && alphaOf(img.at(x, y)) > 0) return true;
    return false;
}

TEST(FrontHand, shows_on_desktops_in_every_room_but_the_closing_one_and_never_on_phones_or_off_the_window) {
    struct Case {
        const char* platform;
        int room;
        bool drawn;
    };
    const Case cases[] = {{"desktop", kRoomFirstHole, true},
                          {"desktop", kRoomHole100, false},
                          {"android", kRoomFirstHole, false},
                          {"ios", kRoomFirstHole, false}};
    for (const Case& k : cases) {
        test::GameSetup s = test::frontEnd(kRoomTitlescreen, Save{}, k.platform);
        s.pixels = true;
        auto g = test::makeGame(s);
        Driver d(*g);
        d.frame();
        // Each case starts on the title and then changes room, so the count below also shows that
        // the hand is carried over and not made twice.
        g->gotoRoom(k.room);
        d.frame();
        d.move(g->view.x + 100, g->view.y + g->view.h / 2.0).frame();
        ASSERT_EQ(g->count<Hand>(), 1) << k.platform;  // one hand for the whole run
        EXPECT_EQ(inkUnderPointer(*g), k.drawn) << k.platform << " " << k.room;
        // The window hides the system pointer exactly while the hand is drawn.
        EXPECT_EQ(g->pointerDrawn, k.drawn) << k.platform << " " << k.room;
        // With the pointer gone from the window, neither the hand nor the flag.
        FrameInput out;
        // The pointer keeps its last position and just counts as outside, so the search looks at
        // the very spot where the hand was drawn before.
        out.mx = g->windowMouseX();
        out.my = g->windowMouseY();
        out.inside = false;
        g->runFrame(out);
        EXPECT_FALSE(inkUnderPointer(*g)) << k.platform << " " << k.room;
        EXPECT_FALSE(g->pointerDrawn) << k.platform << " " << k.room;
    }
}

TEST(FrontEndScreen, thanks_the_player_in_the_closing_room) {
    test::GameSetup s = test::frontEnd(kRoomHole100);
    s.pixels = true;
    auto g = test::makeGame(s);
    ASSERT_TRUE(g->exists<Finalscreen>());
    Driver(*g).frames(120);  // the camera has slid in
    int ink = 0;
    // The mask drops the alpha byte, so the colour alone is compared.
    for (Rgba p : g->worldImage().px) ink += (p & 0xFFFFFFu) == 0xFFFF9Bu ? 1 : 0;
    EXPECT_GT(ink, 100);
    std::vector<std::string> lines = linesOf(Finalscreen::text());
    EXPECT_EQ(lines, (std::vector<std::string>{"THANKS FOR ", "", "PLAYING, ", "", "", "", "FEEDBACK ", "",
                                               "IS APPRECIATED"}));
}

TEST(FrontEndScreen, the_window_icon_is_the_games_icon_drawn_from_its_sprites) {
    auto g = test::makeGame(test::frontEnd(kRoomTitlescreen));
    // The icon is made by a function stored in the game, which has to be set before it can be
    // called.
    ASSERT_TRUE(g->windowIcon);
    Image icon = g->windowIcon(*g);
    ASSERT_EQ(icon.w, 64);
    ASSERT_EQ(icon.h, 64);
    int opaque = 0;
    for (Rgba p : icon.px) opaque += alphaOf(p) == 255 ? 1 : 0;
    EXPECT_GT(opaque, 100);
}

// The game as a player starts it, driven by an input script through the command line: a new
// player gets from the first frame to the first hole with the mouse alone.
TEST(FrontScenario, a_new_player_reaches_the_first_hole_with_the_mouse_alone) {
    std::string dir = test::freshDataDir();
    std::string script = dir + "/input.txt";
    // The stream is a temporary that closes at the end of this statement, so the script is fully
    // written before the program reads it.
    std::ofstream(script) << "# skip the maker's logo, then the developer label\n"
                             "20 press 200 400\n21 release 200 400\n"
                             "60 press 200 400\n61 release 200 400\n"
                             "# start from the title once it has arrived\n"
                             "140 press 200 600\n141 release 200 600\n"
                             "# the instructions: a tap moves on\n"
                             "220 press 200 400\n221 release 200 400\n";
    // The dumps at 19, 139 and 219 each come one frame before a press, and 300 is the end of the
    // run, so each shows where the earlier taps have led.
    std::string cmd = std::string(WP_BINARY) + " --headless --data-dir " + dir + " --input " + script +
                      " --frames 300 --dump 19,139,219,300";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::vector<std::string> rooms;
    std::vector<std::string> kinds;
    char buf[1 << 16];
    std::string line;
    while (fgets(buf, sizeof buf, p)) {
        // A line longer than the buffer arrives in pieces; they are joined until the newline is
        // there, as half a line would not parse.
        line += buf;
        if (line.empty() || line.back() != '\n') continue;
        nlohmann::json j = nlohmann::json::parse(line);
        rooms.push_back(j["room"]);
        for (auto& i : j["instances"])
            if (i["kind"] == "firstscreen") kinds.push_back("firstscreen@" + std::string(j["room"]));
        line.clear();
    }
    ASSERT_EQ(pclose(p), 0);
    // The taps at 20 and 60 move on within the title room, so it is still the room at frame 139.
    EXPECT_EQ(rooms, (std::vector<std::string>{"Titlescreen", "Titlescreen", "Menu", "Hole1"}));
    EXPECT_EQ(kinds, std::vector<std::string>{"firstscreen@Menu"});
}

}  // namespace
}  // namespace wp
