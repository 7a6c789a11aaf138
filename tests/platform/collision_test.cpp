#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine_fixture.h"
#include "platform/draw/sprite.h"

namespace wp {
namespace {

struct Block : Instance {
    WP_KIND(Block, "block", Instance)
};
struct Mover : Instance {
    WP_KIND(Mover, "testmover", Instance)
};

Block* block(Game& g, double x, double y, int w, int h) {
    auto* b = g.create<Block>(x, y);
    b->shape = MaskBits::rect(w, h);
    return b;
}

TEST(Collision, fast_segment_never_jumps_a_one_unit_wall) {
    auto g = test::makeBareGame();
    block(*g, 50, 0, 1, 200);
    // Speed 8 in any direction across the wall, from many sub-unit starting offsets.
    int found = 0, cases = 0;
    // Even the shortest step counts: with dy = -3, dx is about 7.42, so the start at 43.05 ends at
    // 50.47, inside the wall. Later starts end past its far side at 51 (49.71 + 8 = 57.71), where
    // testing the end point alone would miss it.
    for (double x0 = 43.05; x0 < 50; x0 += 0.37)
        for (double dy : {-3.0, 0.0, 2.5}) {
            double dx = std::sqrt(64 - dy * dy);
            bool crosses = x0 + dx >= 50;
            ++cases;
            Instance* hit = g->firstOnSegment(x0, 100, x0 + dx, 100 + dy, Block::kind());
            EXPECT_EQ(hit != nullptr, crosses) << x0 << " " << dy;
            found += hit != nullptr;
        }
    EXPECT_GT(found, 0);
}

TEST(Collision, segment_against_bitmap_mask_walks_every_cell) {
    auto g = test::makeBareGame();
    // A diagonal staircase of single pixels: a segment that grazes a corner cell is found.
    Image img(4, 4);
    img.at(3, 0) = 0xFF000000;
    Sprite spr;
    spr.name = "stair";
    spr.frames.push_back(img);
    auto* b = g->create<Block>(10, 10);
    b->sprite = &spr;
    EXPECT_TRUE(g->firstOnSegment(13.2, 9.0, 13.9, 10.4, Block::kind()));    // enters cell (3,0)
    EXPECT_FALSE(g->firstOnSegment(12.2, 10.5, 12.9, 13.9, Block::kind()));  // stays in column 2
    EXPECT_FALSE(g->firstOnSegment(10, 10.5, 12.99, 10.5, Block::kind()));
}

TEST(Collision, point_and_rectangle_follow_rotation_and_scale) {
    auto g = test::makeBareGame();
    auto* b = block(*g, 100, 100, 20, 4);  // origin at its top-left corner
    EXPECT_TRUE(g->atPoint(119.5, 101, Block::kind()));
    EXPECT_FALSE(g->atPoint(120.0, 101, Block::kind()));  // pixels are half-open
    // Turning happens about the origin, so a point 15 along the bar and 1 across it moves from
    // (115, 101) to (101, 85).
    b->rotation = 90;  // counter-clockwise: the bar now points up from (100,100)
    EXPECT_TRUE(g->atPoint(101, 85, Block::kind()));
    EXPECT_FALSE(g->atPoint(101, 101, Block::kind()));
    EXPECT_FALSE(g->atPoint(119.5, 101, Block::kind()));
    b->rotation = 0;
    b->scale_x = -1;  // mirrored: extends to the left
    EXPECT_TRUE(g->atPoint(85, 101, Block::kind()));
    // The bar now spans x 100 to 140 and y 100 to 108. The first rectangle overlaps its top by
    // half a unit, the second begins one unit past its right end.
    b->scale_x = 2;
    EXPECT_TRUE(g->atPoint(139, 103, Block::kind()));
    EXPECT_TRUE(g->inRect(135, 90, 150, 100.5, Block::kind()));
    EXPECT_FALSE(g->inRect(141, 90, 150, 110, Block::kind()));
}

TEST(Collision, place_meeting_excludes_self_and_reports_the_instance) {
    auto g = test::makeBareGame();
    auto* wall = block(*g, 50, 50, 10, 10);
    auto* ball = g->create<Mover>(0, 0);
    // The last two arguments put the origin at the middle of the 4 by 4 box, so at x = 47 it spans
    // 45 to 49. The query tries the given position; the ball itself stays at (0, 0).
    ball->shape = MaskBits::rect(4, 4, 2, 2);
    EXPECT_EQ(g->overlapAt(ball, 47, 52, Block::kind()), nullptr);  // box reaches x=49
    EXPECT_EQ(g->overlapAt(ball, 48.5, 52, Block::kind()), wall);
    EXPECT_EQ(g->overlapAt(wall, 50, 50, Block::kind()), nullptr);  // itself excluded
    // Turned about its top-left corner, the wall becomes a diamond from x = 50 to about 64.1,
    // centred on y = 50, which the box from (52, 50) to (56, 54) cuts.
    wall->rotation = 45;
    EXPECT_EQ(g->overlapAt(ball, 54, 52, Block::kind()), wall);
}

TEST(Collision, polygon_shape_fills_by_pixel_centres) {
    auto g = test::makeBareGame();
    auto* tri = g->create<Block>(0, 0);
    // The slanted side is x + y = 20, so (15, 15) is outside although it lies in the bounding box,
    // and the segment from there enters at (10, 10).
    tri->shape = MaskBits::polygon({0, 0, 20, 0, 0, 20});
    EXPECT_TRUE(g->atPoint(2, 2, Block::kind()));
    EXPECT_FALSE(g->atPoint(15, 15, Block::kind()));
    EXPECT_TRUE(g->firstOnSegment(15, 15, 5, 5, Block::kind()));
}

// With enough anchored members to be kept in a grid, a point query finds what a plain pass over
// the list finds: the first member holding the point, loose members among them, the asker left out.
TEST(Collision, point_query_through_the_grid_finds_the_first_member_holding_the_point) {
    auto g = test::makeBareGame();
    std::vector<Block*> row;
    for (int k = 0; k < 30; ++k) {
        row.push_back(block(*g, 20.0 * k, 0, 12, 12));
        row.back()->anchored = true;
    }
    Block* loose = block(*g, 40, 0, 30, 6);    // over blocks 2 and 3, later in the list
    Block* under = block(*g, 100, 0, 12, 12);  // the same place as block 5, later
    under->anchored = true;
    struct Case {
        double x, y;
        Instance* exclude;
        Instance* want;
    };
    const Case cases[] = {
        {5, 5, nullptr, row[0]},     {585, 11.5, nullptr, row[29]}, {15, 5, nullptr, nullptr},
        {45, 3, nullptr, row[2]},    {55, 3, nullptr, loose},       {55, 9, nullptr, nullptr},
        {105, 5, nullptr, row[5]},   {105, 5, row[5], under},       {-3, 5, nullptr, nullptr},
        {5, -0.5, nullptr, nullptr}, {700, 5, nullptr, nullptr},    {5, 12, nullptr, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g->atPoint(c.x, c.y, Block::kind(), c.exclude), c.want) << c.x << " " << c.y;
}

TEST(Collision, gap_between_bounding_boxes) {
    auto g = test::makeBareGame();
    auto* a = block(*g, 0, 0, 10, 10);
    auto* b = block(*g, 13, 0, 10, 10);
    EXPECT_DOUBLE_EQ(Game::boxGap(*a, *b), 3);
    b->x = 13;
    b->y = 14;
    EXPECT_DOUBLE_EQ(Game::boxGap(*a, *b), 5);  // 3-4-5 corner to corner
    b->x = 5;
    b->y = 5;
    EXPECT_DOUBLE_EQ(Game::boxGap(*a, *b), 0);
    b->x = 11.2;
    b->y = 0;
    EXPECT_NEAR(Game::boxGap(*a, *b), 1.2, 1e-12);
}

}  // namespace
}  // namespace wp
