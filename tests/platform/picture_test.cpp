#include "platform/net/picture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "test_pictures.h"

namespace wp {
namespace {

// Within a JPEG's loss of each quarter's colour, at the middle of each quarter.
void expectQuarters(const Image& got, const Image& want, int tolerance) {
    // A size mismatch returns from this helper before a pixel outside got is read.
    ASSERT_EQ(got.w, want.w);
    ASSERT_EQ(got.h, want.h);
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx) {
            // For 64 by 40 this samples x at 16 and 48 and y at 10 and 30, far from the edges
            // where JPEG smears colours.
            int x = want.w / 4 + qx * want.w / 2, y = want.h / 4 + qy * want.h / 2;
            Rgba a = got.at(x, y), b = want.at(x, y);
            EXPECT_NEAR(redOf(a), redOf(b), tolerance) << x << "," << y;
            EXPECT_NEAR(greenOf(a), greenOf(b), tolerance) << x << "," << y;
            EXPECT_NEAR(blueOf(a), blueOf(b), tolerance) << x << "," << y;
            EXPECT_EQ(alphaOf(a), 255);
        }
}

TEST(Picture, png_and_jpeg_decode_to_their_pixels) {
    Image want = test::quarters(64, 40);
    Image png, jpeg;
    ASSERT_TRUE(decodePicture(test::pngBytes(want), png));
    EXPECT_EQ(png.px, want.px);
    ASSERT_TRUE(decodePicture(test::jpegBytes(want), jpeg));
    expectQuarters(jpeg, want, 8);
}

TEST(Picture, anything_damaged_truncated_or_too_large_is_refused) {
    std::string png = test::pngBytes(test::quarters(64, 40)), jpeg = test::jpegBytes(test::quarters(64, 40));
    std::string flipped = png;
    flipped[png.size() / 2] = char(flipped[png.size() / 2] ^ 0x55);  // a checksum no longer matches
    struct Case {
        const char* what;
        std::string bytes;
        int maxSide;
    };
    const Case cases[] = {
        {"empty", "", 2048},
        {"text", "<html>not found</html>", 2048},
        {"a GIF", std::string("GIF89a\x01\x00\x01\x00", 10), 2048},
        {"PNG signature only", png.substr(0, 8), 2048},
        {"PNG cut in half", png.substr(0, png.size() / 2), 2048},
        {"PNG with a damaged byte", flipped, 2048},
        {"JPEG cut in half", jpeg.substr(0, jpeg.size() / 2), 2048},
        {"JPEG header only", jpeg.substr(0, 20), 2048},
        {"PNG wider than allowed", png, 63},
        {"JPEG taller than allowed", jpeg, 39},
    };
    for (const Case& k : cases) {
        Image out;
        std::string why;
        EXPECT_FALSE(decodePicture(k.bytes, out, &why, k.maxSide)) << k.what;
        EXPECT_FALSE(why.empty()) << k.what;
    }
}

}  // namespace
}  // namespace wp
