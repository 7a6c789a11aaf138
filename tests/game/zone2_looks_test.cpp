// How Twilight Labs' holes look: the overlay's lamps and glints lie on the walls and the glass,
// the glass lets the floor show through, the unlit lab goes on beyond the hole.
#include <gtest/gtest.h>

#include <vector>

#include "core/controller.h"
#include "core/course.h"
#include "elements/walls.h"
#include "elements/zone2_art.h"
#include "game_fixture.h"
#include "platform/levels/room_builder.h"

namespace wp {
namespace {

using test::holeWithPixels;

std::vector<int> zone2HolesWithMaps() {
    std::vector<int> rooms;
    for (int r = kRoomFirstHole; r < kRoomHole100; ++r)
        if (zoneOf(r) == 2 && !levels::findMapFile("", roomName(r)).empty()) rooms.push_back(r);
    return rooms;
}

// A plain wall of the room (visible or not) covers the point.
const Instance* plainWallAt(const Game& g, double x, double y) {
    for (Instance* w : g.listOf(Walls::kind())) {
        if (&w->kindInfo() != &Walls::kind()) continue;
        PlacedMask m = w->placedMask();
        if (m.mask && m.containsPoint(x, y)) return w;
    }
    return nullptr;
}

TEST(Zone2Looks, every_hole_has_its_overlay_and_it_lies_on_the_walls_only) {
    ASSERT_FALSE(zone2HolesWithMaps().empty());
    for (int room : zone2HolesWithMaps()) {
        auto g = holeWithPixels(room);
        const Sprite& s = g->sprite("spr_overlay"_sprite);
        ASSERT_GT(int(s.frames.size()), holeIndex(room)) << roomName(room);
        const Image& f = s.frames[std::size_t(holeIndex(room))];
        int shown = 0;
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) {
                if (alphaOf(f.at(x, y)) == 0) continue;
                ++shown;
                EXPECT_TRUE(plainWallAt(*g, x + 0.5, y + 0.5)) << roomName(room) << " at " << x << "," << y;
            }
        EXPECT_GT(shown, 0) << roomName(room);
    }
}

TEST(Zone2Looks, the_invisible_wall_is_glass_with_the_floor_showing_through) {
    int room = roomByName("Hole13_2");
    auto g = holeWithPixels(room);
    test::Driver(*g).frames(60);  // the camera has slid in
    const Controller* c = controllerOf(*g);
    ASSERT_TRUE(c);
    const Image& img = g->worldImage();
    int glass = 0, floor = 0, rim = 0, outline = 0;
    for (int j = 0; j < img.h; ++j)
        for (int i = 0; i < img.w; ++i) {
            double rx = g->view.x + i + 0.5, ry = g->view.y + j + 0.5;
            const Instance* w = plainWallAt(*g, rx, ry);
            if (!w || w->visible) continue;
            ++glass;
            Rgba p = img.at(i, j);
            floor += p == c->lite;
            rim += p == c->white;
            outline += p == c->black;
        }
    ASSERT_GT(glass, 100);
    EXPECT_GT(floor, glass / 3);     // the floor seen through the pane
    EXPECT_GT(rim, glass / 10);      // its rim and the light on it
    EXPECT_LT(outline, glass / 10);  // not a wall's dark outline and shadow (the flag may stand over it)
}

TEST(Zone2Looks, the_unlit_lab_goes_on_beyond_the_hole) {
    auto rooms = zone2HolesWithMaps();
    ASSERT_FALSE(rooms.empty());
    for (double vx : {-200.0, 201.0}) {
        auto g = holeWithPixels(rooms.front());
        Controller* c = controllerOf(*g);
        ASSERT_TRUE(c);
        c->vx = vx;
        g->runFrame({});
        const Image& img = g->worldImage();
        int dark = 0, seams = 0, counted = 0;
        for (int j = 0; j < img.h; ++j)
            for (int i = 0; i < img.w; ++i) {
                double rx = g->view.x + i + 0.5;
                if (rx >= -8 && rx < 208) continue;
                ++counted;
                dark += img.at(i, j) == c->black;
                seams += img.at(i, j) == c->grey;
            }
        ASSERT_GT(counted, 1000) << vx;
        EXPECT_GT(dark, counted * 8 / 10) << vx;
        EXPECT_GT(seams, counted / 100) << vx;
    }
}

}  // namespace
}  // namespace wp
