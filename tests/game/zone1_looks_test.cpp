// How Sunny Meadow's holes look: the ground beyond the hole, the flag and its shadow, the belts'
// arrows.
#include <gtest/gtest.h>

#include <vector>

#include "core/controller.h"
#include "core/course.h"
#include "elements/area_art.h"
#include "elements/hole.h"
#include "elements/piece_art.h"
#include "elements/wall0.h"
#include "elements/walls.h"
#include "elements/zone1_art.h"
#include "game_fixture.h"

namespace wp {
namespace {

using test::holeWithPixels;

std::vector<int> zone1Holes() {
    std::vector<int> rooms;
    for (int r = kRoomFirstHole; r < kRoomHole100; ++r)
        if (zoneOf(r) == 1) rooms.push_back(r);
    return rooms;
}

bool fixedWallAt(const Game& g, double x, double y) {
    for (Instance* w : g.listOf(Walls::kind())) {
        if (&w->kindInfo() != &Walls::kind() && &w->kindInfo() != &Wall0::kind()) continue;
        PlacedMask m = w->placedMask();
        if (m.mask && m.containsPoint(x, y)) return true;
    }
    return false;
}

TEST(Zone1Looks, the_rough_goes_on_beyond_the_hole_wherever_the_view_shows_it) {
    // The view off to either side, as in the slides between holes and beside the panels.
    for (double vx : {-200.0, -120.0, 201.0, 401.0}) {
        auto g = holeWithPixels(kRoomFirstHole);
        Controller* c = controllerOf(*g);
        ASSERT_TRUE(c);
        c->vx = vx;
        g->runFrame({});
        const Image& img = g->worldImage();
        int tufts = 0, counted = 0;
        for (int j = 0; j < img.h; ++j)
            for (int i = 0; i < img.w; ++i) {
                double rx = g->view.x + i + 0.5;
                if (rx >= -8 && rx < 208) continue;  // the hole with its hedges
                ++counted;
                tufts += img.at(i, j) == c->grey ? 0 : 1;
            }
        ASSERT_GT(counted, 1000) << vx;
        EXPECT_GT(tufts, counted / 200) << "view at " << g->view.x;
    }
}

TEST(Zone1Looks, the_flag_stays_within_the_course_and_its_shadow_keeps_off_the_walls) {
    for (int room : zone1Holes()) {
        auto g = holeWithPixels(room);
        test::Driver(*g).frames(3);
        const Hole* cup = g->first<Hole>();
        ASSERT_TRUE(cup) << roomName(room);
        const Image& img = g->worldImage();
        const Rgba shadow = groundShadow(1);
        const Controller* c = controllerOf(*g);
        ASSERT_TRUE(c);
        for (int j = 0; j < img.h; ++j)
            for (int i = 0; i < img.w; ++i) {
                double rx = g->view.x + i + 0.5, ry = g->view.y + j + 0.5;
                if (rx < cup->x - 4 || rx > cup->x + 40 || ry < cup->y - 30 || ry > cup->y + 26) continue;
                Rgba p = img.at(i, j);
                if (ry < -1) {  // above the course only the rough: grass and its tufts
                    EXPECT_TRUE(p == c->grey || p == c->black) << roomName(room) << " at " << rx << "," << ry;
                }
                if (ry > cup->y && fixedWallAt(*g, rx, ry)) {
                    EXPECT_NE(p, shadow) << roomName(room) << " at " << rx << "," << ry;
                }
            }
    }
}

TEST(Zone1Looks, belts_show_whole_arrows_at_every_width) {
    // The belt tile: 20 rows, rails of three rows above and below, the arrow in rows 6 to 13.
    constexpr int kTile = 20, kCap = 3, kSign = 6, kSignRows = 8;
    for (int run = 6; run <= 64; ++run) {
        std::vector<int> rows;
        for (int k = 0; k < run; ++k)
            rows.push_back(wholeSignRow(k, run, kTile, kCap, kCap, kSign, kSignRows));
        EXPECT_EQ(rows.front(), 0) << run;  // the outline on both sides
        EXPECT_EQ(rows.back(), kTile - 1) << run;
        std::vector<int> sign;
        int arrows = 0;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            bool in = rows[k] >= kSign && rows[k] < kSign + kSignRows;
            if (in) sign.push_back(rows[k]);
            if (!in || k + 1 == rows.size()) {
                if (sign.empty()) continue;
                // Each arrow runs from its first row to its last, in order: never cut.
                EXPECT_EQ(sign.front(), kSign) << run;
                EXPECT_EQ(sign.back(), kSign + kSignRows - 1) << run;
                for (std::size_t n = 1; n < sign.size(); ++n) EXPECT_GT(sign[n], sign[n - 1]) << run;
                if (run - 2 * kCap >= kSignRows) {
                    EXPECT_EQ(int(sign.size()), kSignRows) << run;
                }
                ++arrows;
                sign.clear();
            }
        }
        EXPECT_GE(arrows, 1) << run;
    }
}

}  // namespace
}  // namespace wp
