#include "platform/draw/canvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "same_drawing.h"

namespace wp {
namespace {

// Opaque colours that differ only in the lowest byte, so each drawn pixel can be traced to the
// sprite pixel it came from, and none equals the clear value 0.
constexpr Rgba A = 0xFF000001, B = 0xFF000002, C = 0xFF000003, D = 0xFF000004, E = 0xFF000005, F = 0xFF000006;

// A B C
// D E F
Sprite abc(int xorig = 0, int yorig = 0) {
    Sprite s;
    s.name = "abc";
    s.xorig = xorig;
    s.yorig = yorig;
    Image img(3, 2);
    img.px = {A, B, C, D, E, F};
    s.frames.push_back(img);
    return s;
}

struct Placed {
    int x, y;
    Rgba c;
};

// One row of the transform table. The list must name all the pixels drawn, not a sample, because
// its length is compared with the number of pixels that are not clear.
struct TransformCase {
    const char* name;
    double xs, ys, angle;
    int xorig, yorig;
    std::vector<Placed> expect;  // with the sprite drawn at (5, 5)
};

class SpriteTransform : public testing::TestWithParam<TransformCase> {};

TEST_P(SpriteTransform, lands_each_pixel_where_the_transform_puts_it) {
    const TransformCase& tc = GetParam();
    Image img(12, 12);
    Canvas c(img);
    c.drawSprite(abc(tc.xorig, tc.yorig), 0, 5, 5, tc.xs, tc.ys, tc.angle);
    int drawn = 0;
    for (Rgba p : img.px) drawn += p != 0;
    EXPECT_EQ(drawn, int(tc.expect.size()));
    for (const Placed& p : tc.expect)
        EXPECT_EQ(img.at(p.x, p.y), p.c) << tc.name << " at " << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(
    Canvas, SpriteTransform,
    testing::Values(
        TransformCase{
            "plain", 1, 1, 0, 0, 0, {{5, 5, A}, {6, 5, B}, {7, 5, C}, {5, 6, D}, {6, 6, E}, {7, 6, F}}},
        TransformCase{
            "origin", 1, 1, 0, 1, 1, {{4, 4, A}, {5, 4, B}, {6, 4, C}, {4, 5, D}, {5, 5, E}, {6, 5, F}}},
        // Counter-clockwise with y down: the right end of the top row goes up.
        TransformCase{
            "rot90", 1, 1, 90, 0, 0, {{5, 4, A}, {5, 3, B}, {5, 2, C}, {6, 4, D}, {6, 3, E}, {6, 2, F}}},
        TransformCase{
            "rot180", 1, 1, 180, 0, 0, {{4, 4, A}, {3, 4, B}, {2, 4, C}, {4, 3, D}, {3, 3, E}, {2, 3, F}}},
        TransformCase{
            "rot-270", 1, 1, -270, 0, 0, {{5, 4, A}, {5, 3, B}, {5, 2, C}, {6, 4, D}, {6, 3, E}, {6, 2, F}}},
        TransformCase{
            "mirror", -1, 1, 0, 0, 0, {{4, 5, A}, {3, 5, B}, {2, 5, C}, {4, 6, D}, {3, 6, E}, {2, 6, F}}},
        TransformCase{
            "flip", 1, -1, 0, 0, 0, {{5, 4, A}, {6, 4, B}, {7, 4, C}, {5, 3, D}, {6, 3, E}, {7, 3, F}}},
        TransformCase{
            "scale2", 2, 2, 0, 0, 0, {{5, 5, A}, {6, 6, A}, {7, 5, B}, {8, 6, B}, {9, 5, C},  {10, 6, C},
                                      {5, 7, D}, {6, 8, D}, {7, 7, E}, {8, 8, E}, {9, 7, F},  {10, 8, F},
                                      {6, 5, A}, {5, 6, A}, {8, 5, B}, {7, 6, B}, {10, 5, C}, {9, 6, C},
                                      {6, 7, D}, {5, 8, D}, {8, 7, E}, {7, 8, E}, {10, 7, F}, {9, 8, F}}},
        // Origin (1, 0): the origin's column edge stays on (5, 5), A just below it.
        TransformCase{
            "scale2_rot90_origin", 2, 2, 90, 1, 0, {{5, 5, A}, {6, 5, A}, {5, 6, A}, {6, 6, A}, {5, 3, B},
                                                    {6, 3, B}, {5, 4, B}, {6, 4, B}, {5, 1, C}, {6, 1, C},
                                                    {5, 2, C}, {6, 2, C}, {7, 5, D}, {8, 5, D}, {7, 6, D},
                                                    {8, 6, D}, {7, 3, E}, {8, 3, E}, {7, 4, E}, {8, 4, E},
                                                    {7, 1, F}, {8, 1, F}, {7, 2, F}, {8, 2, F}}}),
    [](const testing::TestParamInfo<TransformCase>& i) {
        std::string n = i.param.name;
        for (char& ch : n)
            if (ch == '-') ch = 'm';
        return n;
    });

TEST(Canvas, fractional_positions_round_to_the_nearest_pixel_and_offset_is_the_view) {
    Image img(12, 12);
    Canvas c(img);
    c.setOffset(100, 200);
    // Less the offset this is (5.4, 5.6), which rounds to 5 across and 6 down. F, two columns and
    // one row further, is then at (7, 7).
    c.drawSprite(abc(), 0, 105.4, 205.6);  // pixel (5, 6)
    EXPECT_EQ(img.at(5, 6), A);
    EXPECT_EQ(img.at(7, 7), F);
    EXPECT_EQ(img.at(5, 5), 0u);
}

TEST(Canvas, sprites_clip_at_every_edge) {
    Image img(4, 4);
    Canvas c(img);
    // Only the bottom-right pixel of the sprite, F, is left inside the image, at (0, 0).
    c.drawSprite(abc(), 0, -2, -1, 1, 1, 0);
    c.drawSprite(abc(), 0, 3, 3, 2, 2, 33);
    // The position is far beyond what an int holds, so clipping has to cope with it before pixel
    // indices are formed. This draw and the turned one at the lower right must leave (0, 0) as it
    // was.
    c.drawSprite(abc(), 0, 1e12, -1e12, 3, 3, 10);
    EXPECT_EQ(img.at(0, 0), F);
}

TEST(Canvas, tint_multiplies_and_alpha_scales_opacity) {
    Sprite s;
    s.frames.push_back(Image(1, 1, rgba(128, 128, 128)));
    Image img(3, 1, rgba(0, 0, 255));
    Canvas c(img);
    // Each channel is multiplied and divided by 255: 128 × 128 / 255 gives 64, 128 × 255 / 255
    // stays 128, and a zero tint removes the blue.
    c.drawSprite(s, 0, 0, 0, 1, 1, 0, rgba(128, 255, 0));
    EXPECT_EQ(img.at(0, 0), rgba(64, 128, 0));
    Sprite red;
    red.frames.push_back(Image(1, 1, rgba(255, 0, 0)));
    // Half opacity rounds to 128 of 255, so red gets 128 and the blue beneath keeps the other 127.
    c.drawSprite(red, 0, 1, 0, 1, 1, 0, kWhite, 0.5);
    EXPECT_EQ(img.at(1, 0), rgba(128, 0, 127));
    c.drawSprite(red, 0, 2, 0, 1, 1, 0, kWhite, 0);
    EXPECT_EQ(img.at(2, 0), rgba(0, 0, 255));
}

TEST(Canvas, silhouette_is_the_sprite_alpha_in_one_colour) {
    Sprite s;
    Image f(2, 1);
    // The second pixel has a colour but no opacity, so a silhouette that looked at colour instead
    // of alpha would wrongly paint it.
    f.px = {rgba(10, 20, 30, 255), rgba(200, 100, 50, 0)};
    s.frames.push_back(f);
    Image img(2, 1, rgba(0, 0, 0));
    Canvas c(img);
    c.drawSilhouette(s, 0, 0, 0, 1, 1, 0, rgba(255, 255, 0));
    EXPECT_EQ(img.at(0, 0), rgba(255, 255, 0));
    EXPECT_EQ(img.at(1, 0), rgba(0, 0, 0));
}

TEST(Canvas, sprite_part_draws_the_rectangle_at_its_top_left_ignoring_origin) {
    Image img(6, 6);
    Canvas c(img);
    // The part starts at column 1, row 0 and is 2 by 2, so it holds B, C, E and F. With the origin
    // (2, 1) applied, B would land at (1, 2) instead of (3, 3).
    c.drawSpritePart(abc(2, 1), 0, 1, 0, 2, 2, 3, 3);
    EXPECT_EQ(img.at(3, 3), B);
    EXPECT_EQ(img.at(4, 3), C);
    EXPECT_EQ(img.at(3, 4), E);
    EXPECT_EQ(img.at(4, 4), F);
    EXPECT_EQ(img.at(2, 3), 0u);
    EXPECT_EQ(img.at(5, 3), 0u);
}

// One blend worked out for a single pixel. The alpha is the draw call's own opacity and multiplies
// the one in the source colour.
struct BlendCase {
    const char* name;
    Blend mode;
    Rgba dst, src;
    double alpha;
    Rgba expect;
};

class Blending : public testing::TestWithParam<BlendCase> {};

TEST_P(Blending, combines_as_documented) {
    const BlendCase& b = GetParam();
    Image img(1, 1, b.dst);
    Canvas c(img);
    c.setBlend(b.mode);
    Sprite s;
    s.frames.push_back(Image(1, 1, b.src));
    c.drawSprite(s, 0, 0, 0, 1, 1, 0, kWhite, b.alpha);
    EXPECT_EQ(img.at(0, 0), b.expect) << std::hex << img.at(0, 0);
    // Shapes use the same blend.
    Image img2(1, 1, b.dst);
    Canvas c2(img2);
    c2.setBlend(b.mode);
    // A shape takes its opacity as a fraction, so the source's alpha byte is stripped from the
    // colour and passed on that way. Both corners are (0, 0), which still fills one pixel because
    // corners are inclusive.
    c2.fillRect(0, 0, 0, 0, b.src & 0xFFFFFF, (alphaOf(b.src) / 255.0) * b.alpha);
    EXPECT_EQ(img2.at(0, 0), b.expect) << "fillRect";
}

// For half onto half, the result's opacity is 128 + 128 × 127 / 255, about 192; red's share of it
// is 128 / 192, which gives 170, and blue keeps 85. Add clamps at 255 (100 + 200). Subtract takes
// opacity away and leaves the colour: 255 - 64 = 191, and at full strength the whole pixel becomes
// 0. DestAlpha mixes colour but keeps the target's opacity, so a clear target stays clear.
INSTANTIATE_TEST_SUITE_P(
    Canvas, Blending,
    testing::Values(
        BlendCase{"normal_opaque", Blend::Normal, rgba(0, 0, 255), rgba(255, 0, 0), 1, rgba(255, 0, 0)},
        BlendCase{"normal_onto_clear", Blend::Normal, 0, rgba(255, 0, 0), 0.5, rgba(255, 0, 0, 128)},
        BlendCase{"normal_half_onto_half", Blend::Normal, rgba(0, 0, 255, 128), rgba(255, 0, 0, 128), 1,
                  rgba(170, 0, 85, 192)},
        BlendCase{"add", Blend::Add, rgba(100, 100, 100), rgba(100, 200, 50), 1, rgba(200, 255, 150)},
        BlendCase{"add_half", Blend::Add, rgba(100, 100, 100), rgba(100, 200, 50), 0.5, rgba(150, 200, 125)},
        BlendCase{"add_onto_clear", Blend::Add, 0, rgba(100, 200, 50), 1, rgba(100, 200, 50)},
        BlendCase{"subtract_erases", Blend::Subtract, rgba(10, 20, 30), rgba(255, 255, 255), 1, 0},
        BlendCase{"subtract_quarter", Blend::Subtract, rgba(10, 20, 30), rgba(0, 0, 0, 64), 1,
                  rgba(10, 20, 30, 191)},
        BlendCase{"atop_keeps_alpha", Blend::DestAlpha, rgba(0, 0, 255, 128), rgba(255, 0, 0), 1,
                  rgba(255, 0, 0, 128)},
        BlendCase{"atop_half", Blend::DestAlpha, rgba(0, 0, 255), rgba(255, 0, 0, 128), 1, rgba(128, 0, 127)},
        BlendCase{"atop_skips_clear", Blend::DestAlpha, 0, rgba(255, 0, 0), 1, 0}),
    [](const testing::TestParamInfo<BlendCase>& i) { return std::string(i.param.name); });

TEST(Canvas, fill_rect_includes_both_corners) {
    Image img(8, 8);
    Canvas c(img);
    c.setOffset(10, 20);
    // After the offset the corners are (4, 5) and (2, 3), so columns 2 to 4 and rows 3 to 5 are
    // filled, nine pixels in all.
    c.fillRect(14, 25, 12, 23, rgba(1, 2, 3));  // corners swapped on purpose
    int n = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool in = x >= 2 && x <= 4 && y >= 3 && y <= 5;
            EXPECT_EQ(img.at(x, y) != 0, in) << x << "," << y;
            n += in;
        }
    EXPECT_EQ(n, 9);
}

TEST(Canvas, circle_covers_pixel_centres_within_the_radius) {
    Image img(9, 9);
    Canvas c(img);
    // The centre (4.5, 4.5) is the middle of pixel (4, 4), so distances to other pixel centres are
    // whole numbers along a row. A centre exactly on the radius counts as inside.
    c.fillCircle(4.5, 4.5, 2, rgba(9, 9, 9));
    EXPECT_NE(img.at(4, 4), 0u);
    EXPECT_NE(img.at(6, 4), 0u);  // centre 6.5 is exactly 2 away
    EXPECT_EQ(img.at(7, 4), 0u);
    EXPECT_EQ(img.at(6, 6), 0u);  // diagonal, 2.83 away
    EXPECT_NE(img.at(5, 5), 0u);
}

TEST(Canvas, line_is_a_band_of_its_width) {
    Image img(10, 10);
    Canvas c(img);
    // Width 2 about y = 5 spans 4 to 6, which is rows 4 and 5. The ends are cut flat at x = 1 and
    // x = 9, so the band does not reach columns 0 and 9.
    c.drawLine(1, 5, 9, 5, 2, rgba(7, 7, 7));
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(img.at(x, 4) != 0, x >= 1 && x <= 8) << x;
        EXPECT_EQ(img.at(x, 5) != 0, x >= 1 && x <= 8) << x;
        EXPECT_EQ(img.at(x, 3), 0u);
        EXPECT_EQ(img.at(x, 6), 0u);
    }
    Image diag(10, 10);
    Canvas d(diag);
    // This line passes through the centres of the diagonal pixels, so none of them may be left out
    // even at width 1.
    d.drawLine(0, 0, 10, 10, 1, rgba(7, 7, 7));
    for (int i = 0; i < 10; ++i) EXPECT_NE(diag.at(i, i), 0u) << i;
    EXPECT_EQ(diag.at(0, 9), 0u);
}

}  // namespace
}  // namespace wp

namespace wp {
namespace {

// At odd angles the exact pixels depend on which centres fall inside the turned square, so only
// the totals are checked. The 10 by 10 sprite must cover about 100 pixels, give or take 6 for its
// edges, and their mean position must stay within 0.3 of the point its central origin is drawn at.
TEST(Canvas, any_angle_keeps_the_area_and_the_centre) {
    Sprite s;
    s.xorig = 5;
    s.yorig = 5;
    s.frames.push_back(Image(10, 10, rgba(50, 60, 70)));
    for (double angle : {0.0, 17.0, 30.0, 123.0, 271.5}) {
        Image img(40, 40);
        Canvas c(img);
        c.drawSprite(s, 0, 20, 20, 1, 1, angle);
        int n = 0;
        double sx = 0, sy = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (img.at(x, y)) ++n, sx += x + 0.5, sy += y + 0.5;
        EXPECT_NEAR(n, 100, 6) << angle;
        EXPECT_NEAR(sx / n, 20, 0.3) << angle;
        EXPECT_NEAR(sy / n, 20, 0.3) << angle;
    }
}

}  // namespace
}  // namespace wp

namespace wp {
namespace {

// One-colour frames drawn from their ink bits put what the general blit puts: the same sprite with its
// ink dropped is the reference. Frame 0 is white on clear (tinted draws), frame 1 opaque in several
// colours on clear (silhouettes), frame 2 too wide to spread at scale 2.
TEST(Canvas, one_colour_frames_from_ink_bits_match_the_general_blit) {
    Sprite s;
    s.xorig = 5;
    s.yorig = 4;
    Image white(11, 9), many(11, 9), wide(40, 3);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 11; ++x) {
            const bool on = (x * 7 + y * 3) % 5 < 2 || x == 0 || y == 8;
            white.at(x, y) = on ? kWhite : rgba(x * 20, y * 20, 90, 0);
            many.at(x, y) = on ? rgba(x * 20, 200, y * 25) : 0;
        }
    for (int x = 0; x < 40; ++x) wide.at(x, x % 3) = kWhite;
    s.frames = {white, many, wide};
    s.findInk();
    Sprite plain = s;
    plain.ink.clear();
    ASSERT_NE(s.inkOf(s.frames[0]), nullptr);
    ASSERT_EQ(plain.inkOf(plain.frames[0]), nullptr);

    struct Case {
        double x, y, xs, ys;
    };
    const Case cases[] = {
        {20, 15, 1, 1},
        {20.5, 15.5, 1, 1},
        {20.3, 15.7, 1, 1},
        {20.125, 14.375, 2, 2},
        {20.5, 15.5, 2, 2},
        {20.3, 15.6, 2, 2},
        {20.25, 15, 4, 4},
        {20, 15.5, 4, 1},
        {20, 15, 3, 3},
        {20, 15, -1, 1},
        {20.5, 15, -2, 2},
        {20, 15, 1, -1},
        {20, 15, 0.5, 0.5},
        {1.5, 2.5, 2, 2},
        {-9, -3, 4, 4},
        {58.5, 36.5, 2, 2},
        {62, 38, 4, 4},
        {-30, 15, 1, 1},
        {3e9 + 0.5, 15, 2, 2},
        // An ulp off a pixel edge: the general blit's rounding moves a column or row.
        {std::nextafter(10.0, 11.0), std::nextafter(5.25, 6.0), 2, 2},
    };
    auto drawn = [&](const Sprite& sp, int kind, const Case& c, double alpha, Image& img, Canvas& cv) {
        img = Image(64, 40);
        cv.clear(0);
        cv.fillRect(0, 10, 63, 12, rgba(10, 20, 30, 128));
        cv.setOffset(0.5, -0.25);
        const Rgba tint = rgba(0xFF, 0xFF, 0x9B);
        switch (kind) {
            case 0:
                cv.drawSprite(sp, 0, c.x, c.y, c.xs, c.ys, 0, tint, alpha);
                break;
            case 1:
                cv.drawSilhouette(sp, 1, c.x, c.y, c.xs, c.ys, 0, tint, alpha);
                break;
            case 2:
                cv.drawSpritePart(sp, 0, 3, 2, 6, 5, c.x, c.y, c.xs, c.ys, tint, alpha);
                break;
            case 3:
                cv.drawSprite(sp, 2, c.x, c.y, c.xs, c.ys, 0, tint, alpha);
                break;
            default:
                cv.drawSprite(sp, 0, c.x, c.y, c.xs, c.ys, 0, kWhite, alpha);
                break;
        }
    };
    for (int kind = 0; kind < 5; ++kind)
        for (std::size_t i = 0; i < std::size(cases); ++i)
            for (double alpha : {1.0, 0.5}) {
                Image a, b;
                Canvas ca(a), cb(b);
                drawn(s, kind, cases[i], alpha, a, ca);
                drawn(plain, kind, cases[i], alpha, b, cb);
                const std::string where = "kind " + std::to_string(kind) + " case " + std::to_string(i) +
                                          " alpha " + std::to_string(alpha);
                ASSERT_TRUE(sameDrawing(a, ca, b, cb)) << where;
            }
}

}  // namespace
}  // namespace wp

namespace wp {
namespace {

// A row of pixels blended at once puts on each pixel what blending that pixel alone puts (a 1 × 1
// target is blended one pixel at a time), onto opaque targets and onto partly clear ones.
TEST(Canvas, wide_blends_match_one_pixel_at_a_time) {
    Sprite s;
    Image f(13, 2);
    for (int x = 0; x < 13; ++x) {
        f.at(x, 0) = rgba(x * 19, 255 - x * 13, 40 + x * 7, x * 21);
        f.at(x, 1) = x % 3 ? rgba(x * 11, 90, 200, 255) : kWhite;
    }
    s.frames.push_back(f);
    auto under = [](int x, int y, bool opaque) {
        return rgba(x * 17 % 256, y * 90, 255 - x * 9, opaque || x % 4 ? 255 : x * 30 % 256);
    };
    for (bool opaque : {true, false})
        for (double alpha : {1.0, 0.6})
            for (int mode = 0; mode < 3; ++mode) {
                Image img(20, 3);
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < 20; ++x) img.at(x, y) = under(x, y, opaque);
                Canvas c(img);
                const Rgba tint = mode == 0 ? kWhite : rgba(200, 150, 100);
                if (mode == 2)
                    c.drawSilhouette(s, 0, 3, 1, 1, 1, 0, tint, alpha);
                else
                    c.drawSprite(s, 0, 3, 1, 1, 1, 0, tint, alpha);
                for (int y = 1; y < 3; ++y)
                    for (int x = 3; x < 16; ++x) {
                        Sprite one;
                        one.frames.push_back(Image(1, 1, f.at(x - 3, y - 1)));
                        Image px(1, 1, under(x, y, opaque));
                        Canvas pc(px);
                        if (mode == 2)
                            pc.drawSilhouette(one, 0, 0, 0, 1, 1, 0, tint, alpha);
                        else
                            pc.drawSprite(one, 0, 0, 0, 1, 1, 0, tint, alpha);
                        EXPECT_EQ(img.at(x, y), px.at(0, 0))
                            << "mode " << mode << " alpha " << alpha << " opaque " << opaque << " at " << x
                            << "," << y;
                    }
            }
}

}  // namespace
}  // namespace wp
