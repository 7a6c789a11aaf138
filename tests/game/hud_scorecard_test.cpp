#include <gtest/gtest.h>

#include <cmath>

#include "ball/ball_present.h"
#include "core/globals.h"
#include "hud/hud.h"
#include "hud_fixture.h"

namespace wp {
namespace {

using test::HudRoom;
using test::HudSetup;

// The box a scorecard slot's text takes on the GUI (s = 2 for the 400 × 756 window).
struct SlotBox {
    // In GUI pixels, with both ends part of the box, as countColour takes them.
    int x0, y0, x1, y1;
};
SlotBox slotBox(const HudRoom& h, int j) {
    GuiMeasures m = guiMeasures(*h.g);
    // Slots 0 to 8 make the upper row and 9 to 17 the lower one. With s = 2 and addx 0, slot 2 has
    // its centre at (36 + 32) × 2 = 136 and its box from 120 to 152.
    double cx = (36 + 16 * (j % 9)) * m.s + m.addx;
    // a is added without the factor s because it is already in GUI pixels.
    double cy = 0.9 * m.v * m.s + (j < 9 ? -8 : 8) * m.s + h.c->a;
    return {int(cx - 8 * m.s), int(cy - 5 * m.s), int(cx + 8 * m.s), int(cy + 5 * m.s)};
}
int inkOf(const HudRoom& h, int j, Rgba colour) {
    SlotBox b = slotBox(h, j);
    return test::countColour(h.g->guiImage(), colour, b.x0, b.y0, b.x1, b.y1);
}

TEST(HudScorecard, slot_texts) {
    EXPECT_EQ(scorecardText(0), "_");
    EXPECT_EQ(scorecardText(3), "3");
    EXPECT_EQ(scorecardText(12), "12");
}

TEST(HudScorecard, shows_the_rooms_zone_with_the_current_slot_in_white) {
    // Hole 21 (index 20) is slot 2 of zone 2.
    HudRoom h({.room = holeRoom(20), .pixels = true});
    // Zone 2 holds the holes with index 18 to 35, so r[18] is its slot 0 and r[35] its slot 17.
    h.c->r[18] = 3;
    h.c->r[35] = 12;
    h.c->r[0] = 7;  // zone 1: not on this card
    h.frame();
    EXPECT_EQ(h.c->white, zonePalette(2).white);
    EXPECT_GT(inkOf(h, 2, h.c->white), 0);  // the current hole's "_"
    EXPECT_EQ(inkOf(h, 2, h.c->lite), 0);
    // Slots 1, 3, 8 and 9 have no strokes and are found by their underscore, 0 and 17 by their
    // numbers.
    for (int j : {0, 1, 3, 8, 9, 17}) {
        SCOPED_TRACE(j);
        EXPECT_GT(inkOf(h, j, h.c->lite), 0);
        EXPECT_EQ(inkOf(h, j, h.c->white), 0);
    }
    // The current slot follows the running count once the hole is putted.
    h.strokes() = 4;
    h.frame();
    EXPECT_GT(inkOf(h, 2, h.c->white), 0);
}

TEST(HudScorecard, two_digits_are_centred_on_their_column) {
    HudRoom h({.pixels = true});
    h.c->r[1] = 12;
    h.c->r[10] = 1;
    h.frame();
    const Image& img = h.g->guiImage();
    GuiMeasures m = guiMeasures(*h.g);
    // Slots 1 and 10 share a column, one above the other, so 12 and 1 must both be centred on (36
    // + 16) × 2 = 104, give or take 3 pixels.
    for (int j : {1, 10}) {
        SCOPED_TRACE(j);
        SlotBox b = slotBox(h, j);
        int lo = img.w, hi = -1;
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x)
                if ((img.at(x, y) & 0xFFFFFFu) == (h.c->lite & 0xFFFFFFu) && alphaOf(img.at(x, y)) > 0) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        // hi below lo means that no pixel was found; the test stops before the starting values are
        // averaged into a false centre.
        ASSERT_GE(hi, lo);
        double centre = (36 + 16 * (j % 9)) * m.s;
        EXPECT_NEAR((lo + hi + 1) / 2.0, centre, 1.5 * m.s);
    }
}

TEST(HudScorecard, rises_into_place_after_the_front_end_and_stays_between_holes) {
    // HudRoom would set a to 0 and so hide the rise; here the game is made directly and started in
    // the menu.
    test::GameSetup s;
    s.room = kRoomMenu;
    auto g = test::makeGame(s);
    Controller* c = controllerOf(*g);
    test::Driver d(*g);
    d.frames(40);
    // 30 units, at 400 pixels for 200 units, make 60 pixels.
    double low = 30 * 400 / 200.0;
    EXPECT_NEAR(c->a, low, 0.01);  // eased toward 30 units in the front end
    g->gotoRoom(kRoomFirstHole);
    d.frame();
    // Read after the first frame in the hole, so the next one is a plain step: an offset of 40
    // would become 32.
    double before = c->a;
    d.frame();
    EXPECT_DOUBLE_EQ(c->a, before * 0.8);  // a fifth of the way home each frame
    // Even from 60, sixty steps of 0.8 leave less than 0.0001, well under the limit below.
    d.frames(60);
    EXPECT_LT(c->a, 0.01);
    g->nextRoom();
    d.frame();
    EXPECT_LT(c->a, 0.01);
}

TEST(HudScorecard, trophy_screen_takes_the_first_zones_colours) {
    HudRoom h({.room = holeRoom(40)});
    Ball* b = h.ball();
    b->trophychange = 1;
    b->in = 1;
    b->trophyhold = 1;
    h.c->vx = 160;
    h.frame();
    EXPECT_EQ(h.c->white, 0xFFFFFF9Bu);
    EXPECT_EQ(h.c->lite, 0xFF78FF66u);
    // Index 40 belongs to zone 3, and grey still comes from there; white and lite are the ones
    // replaced.
    EXPECT_EQ(h.c->grey, zonePalette(3).grey);
}

TEST(HudScorecard, none_in_the_front_end_or_the_closing_room) {
    for (int room : {kRoomTitlescreen, kRoomMenu, kRoomHole100}) {
        SCOPED_TRACE(room);
        test::GameSetup s;
        s.room = room;
        s.pixels = true;
        auto g = test::makeGame(s);
        test::Driver(*g).frame();
        GuiMeasures m = guiMeasures(*g);
        int y = int(0.9 * m.v * m.s);
        EXPECT_EQ(
            test::countColour(g->guiImage(), controllerOf(*g)->lite, 0, y - 30, g->guiImage().w - 1, y + 30),
            0);
    }
}

TEST(HudHoleLine, texts) {
    struct Case {
        int index;
        double strokes;
        const char* text;
    } cases[] = {
        {0, 0, "b1 c9"},    // hole 1, par 5, before its first putt
        {12, 2, "b13 c3"},  // par 1
        {71, 9, "b72 c0"},  // par 5, every stroke used
    };
    // The b number is the index plus 1, and the c number is what is left of par + 4 strokes: index
    // 12 has par 1, so 1 + 4 - 2 = 3.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        HudRoom h({.room = holeRoom(k.index)});
        h.strokes() = k.strokes;
        EXPECT_EQ(holeLineText(*h.g), k.text);
    }
}

TEST(HudHoleLine, drawn_with_its_shadow_only_while_the_menu_is_closed_and_the_ball_out) {
    HudRoom h({.pixels = true});
    // Removes the slide-in offset, so the line stands at its resting place, where the two boxes
    // below look for it.
    h.pause()->aa = 0;
    h.frame();
    GuiMeasures m = guiMeasures(*h.g);
    auto lite = [&] {
        return test::countColour(h.g->guiImage(), h.c->lite, int(10 * m.s), int(16 * m.s), int(60 * m.s),
                                 int(26 * m.s));
    };
    auto shadow = [&] {
        return test::countColour(h.g->guiImage(), h.c->black, int(10 * m.s), int(26 * m.s), int(60 * m.s),
                                 int(29 * m.s));
    };
    EXPECT_GT(lite(), 0);
    EXPECT_GT(shadow(), 0);  // the dark copy shows 3 units lower
    h.pause()->paused = 1;
    h.frame();
    EXPECT_EQ(lite(), 0);
    // The menu is closed again first, so the ball being in is the reason left for the line to be
    // gone.
    h.pause()->paused = 0;
    h.ball()->in = 1;
    h.frame();
    EXPECT_EQ(lite(), 0);
}

TEST(HudHoleLine, slides_in_with_the_pause_objects_offset_and_the_notch) {
    HudRoom h({.pixels = true});
    GuiMeasures m = guiMeasures(*h.g);
    auto firstLiteRow = [&] {
        const Image& img = h.g->guiImage();
        for (int y = 0; y < int(40 * m.s); ++y)
            for (int x = int(10 * m.s); x < int(60 * m.s); ++x)
                if ((img.at(x, y) & 0xFFFFFFu) == (h.c->lite & 0xFFFFFFu) && alphaOf(img.at(x, y)) > 0)
                    return y;
        return -1;
    };
    h.pause()->aa = 0;
    h.frame();
    int rest = firstLiteRow();
    EXPECT_NEAR(rest, 16 * m.s, 1);
    h.pause()->aa = 10;  // eased by a fifth in this frame's pause pass, after the ball has drawn
    h.frame();
    EXPECT_NEAR(firstLiteRow(), rest - 10, 1);
}

TEST(HudHoleLine, sits_lower_by_the_notch_on_a_tall_notch_screen) {
    HudRoom h({.pixels = true, .windowW = 1125, .windowH = 2436});
    h.pause()->aa = 0;
    h.frame();
    GuiMeasures m = guiMeasures(*h.g);
    ASSERT_EQ(globals(*h.g).iphonexa, 9);
    int notched = int(std::lround(25 * m.s));  // 16 units down, and 9 more for the notch
    EXPECT_EQ(test::countColour(h.g->guiImage(), h.c->lite, int(10 * m.s), 0, int(60 * m.s), notched - 3), 0);
    EXPECT_GT(
        test::countColour(h.g->guiImage(), h.c->lite, 0, notched - 2, int(60 * m.s), notched + int(10 * m.s)),
        0);
}

}  // namespace
}  // namespace wp
