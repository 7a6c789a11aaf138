#include <gtest/gtest.h>

#include "hud/hud.h"
#include "hud/result_words.h"
#include "hud_fixture.h"
#include "platform/draw/sprite_bank.h"

namespace wp {
namespace {

using test::HudRoom;
using test::HudSetup;

// The GUI's rows where a word 10 % or 15 % down the view can fall (below the pointer hand, which
// rests at the top left, and above the scorecard).
int wordTop(const Image& img) { return int(0.05 * img.h); }
// An image 756 rows high gives rows 37 to 226 for the strip, as both products are cut down to
// whole numbers.
int wordBottom(const Image& img) { return int(0.3 * img.h); }
int wordInk(const HudRoom& h) {
    const Image& img = h.g->guiImage();
    return test::countInk(img, 0, wordTop(img), img.w - 1, wordBottom(img));
}

struct InkBox {
    // Starts inside out, so the first matching pixel sets all four sides. If none matches, y0
    // stays at 2^30 and a check such as lite.y0 < y fails instead of passing on an empty box.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
InkBox colourBox(const Image& img, Rgba colour, int yMax) {
    InkBox b;
    // A yMax equal to the image height means a bare sprite frame, searched from row 0; with
    // another yMax the rows above wordTop are left out.
    for (int y = yMax == img.h ? 0 : wordTop(img); y < std::min(img.h, yMax); ++y)
        for (int x = 0; x < img.w; ++x)
            if (alphaOf(img.at(x, y)) > 0 && (img.at(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu)) {
                b.x0 = std::min(b.x0, x);
                b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

TEST(HudResultWord, every_result_and_zone_has_its_lettered_animated_word) {
    HudRoom h;
    SpriteBank& bank = h.g->sprites();
    for (int zone = 1; zone <= kZoneCount; ++zone)
        for (int r = int(HoleResult::HoleInOne); r <= int(HoleResult::ThreeOver); ++r) {
            const SpriteName* name = resultWordSprite(resultCode(zone, HoleResult(r)));
            ASSERT_NE(name, nullptr);
            SCOPED_TRACE(name->str());
            const Sprite* s = bank.find(*name);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->frameCount(), kResultWordFrames);
            EXPECT_LE(s->height(), 50);
            const Palette& pal = zonePalette(zone);
            const Image& rest = s->frames[0];
            EXPECT_GT(test::countColour(rest, pal.black, 0, 0, rest.w, rest.h), 0);
            EXPECT_GT(test::countColour(rest, pal.white, 0, 0, rest.w, rest.h), 0);
            EXPECT_GT(test::countColour(rest, pal.lite, 0, 0, rest.w, rest.h), 0);
            // Centred across the play field from its origin on the field's left edge.
            InkBox b = colourBox(rest, pal.black, rest.h);
            EXPECT_NEAR((b.x0 + b.x1 + 1) / 2.0 - s->xorig, 100, 1);
            EXPECT_LT(b.x1 - b.x0, 190);
            bool animated = false;
            for (int f = 1; f < kResultWordFrames; ++f)
                animated = animated || s->frames[std::size_t(f)].px != rest.px;
            EXPECT_TRUE(animated);
        }
    EXPECT_EQ(resultWordSprite(0), nullptr);
}

TEST(HudResultWord, the_last_allowed_stroke_shows_no_word_and_par_shows_one_with_its_shadow) {
    HudRoom h({.pixels = true});
    // This also hides the hole line, which could otherwise put ink into the strip.
    h.ball()->in = 1;
    h.strokes() = h.c->par() + 4;  // dropped on the last allowed stroke: result code 0
    h.frame();
    EXPECT_EQ(wordInk(h), 0);
    // Taken after the frame without a word, so the 0.2 below is the step of a single frame that
    // shows one.
    double wordsub = h.c->wordsub;

    h.strokes() = h.c->par();
    h.frame();
    EXPECT_GT(wordInk(h), 0);
    EXPECT_DOUBLE_EQ(h.c->wordsub, wordsub + 0.2);
    GuiMeasures m = guiMeasures(*h.g);
    const Image& img = h.g->guiImage();
    InkBox lite = colourBox(img, h.c->lite, wordBottom(img));
    InkBox shadow = colourBox(img, h.c->black, wordBottom(img));
    double y = 0.15 * m.v * m.s;
    // y is a line through the word, not its top: the lite ink must reach both above and below it.
    EXPECT_LT(lite.y0, y);
    EXPECT_GT(lite.y1, y);
    // Under the lite halves come the letters' edge and outline (3 units), then the shadow 3 lower.
    EXPECT_NEAR(shadow.y1 - lite.y1, 6 * m.s, 1);
    // Centred on the field as the camera shows it: x = −(view x) × s.
    EXPECT_NEAR((lite.x0 + lite.x1 + 1) / 2.0, (100 - h.g->view.x) * m.s, 1.5 * m.s);
}

TEST(HudResultWord, slides_away_with_the_course) {
    HudRoom h({.pixels = true});
    h.ball()->in = 1;
    h.strokes() = h.c->par() - 1;
    h.frame();
    const Image& img = h.g->guiImage();
    GuiMeasures m = guiMeasures(*h.g);
    // Kept as a box of its own, since img refers to the image that the next frame draws into
    // again.
    InkBox before = colourBox(img, h.c->lite, wordBottom(img));
    double viewBefore = h.g->view.x;
    h.c->vx = 50;
    h.frame();
    InkBox after = colourBox(img, h.c->lite, wordBottom(img));
    // Makes sure the camera has really moved; with the view standing still, the comparison below
    // would hold even for a word that does not slide.
    ASSERT_GT(h.g->view.x, 40);
    EXPECT_NEAR(after.x0 - before.x0, -(h.g->view.x - viewBefore) * m.s, 1);
}

TEST(HudResultWord, placement) {
    GuiMeasures m;
    m.s = 2;
    m.v = 400;
    WordPlace open = resultWordPlace(false, 40, m);
    EXPECT_DOUBLE_EQ(open.y, 0.15 * 400 * 2);
    EXPECT_FALSE(open.band);
    // The limit lies between 50 and 60: at 50 the word still takes the raised row, y 80, and at 60
    // it goes to a band around y 400, from 332 to 468.
    EXPECT_DOUBLE_EQ(resultWordPlace(true, 50, m).y, 0.10 * 400 * 2);
    WordPlace tall = resultWordPlace(true, 60, m);
    EXPECT_TRUE(tall.band);
    EXPECT_DOUBLE_EQ(tall.y, 0.5 * 400 * 2);
    EXPECT_DOUBLE_EQ(tall.bandTop, 400 - 34 * 2);
    EXPECT_DOUBLE_EQ(tall.bandBottom, 400 + 34 * 2);
}

TEST(HudResultWord, a_lifted_pyramid_hides_the_word_and_a_grounded_one_raises_it) {
    Instance* pyramid = nullptr;
    HudRoom h({.room = holeRoom(60), .pixels = true, .extra = [&](Game& g) {
                   pyramid = g.create(test::kindOrStandIn("pyramid", {{"grounded", 0}}), 100, 40);
               }});
    ASSERT_NE(pyramid, nullptr);
    setField(*pyramid, "grounded", 0);
    setField(*pyramid, "y", -267);  // hanging high: falling after the sinking, still lifted
    h.ball()->in = 1;
    h.strokes() = h.c->par();
    h.frame();
    EXPECT_EQ(wordInk(h), 0);
    setField(*pyramid, "grounded", 1);
    h.frame();
    GuiMeasures m = guiMeasures(*h.g);
    const Image& img = h.g->guiImage();
    InkBox lite = colourBox(img, h.c->lite, wordBottom(img));
    double y = 0.10 * m.v * m.s;
    EXPECT_LT(lite.y0, y);
    EXPECT_GT(lite.y1, y);
}

}  // namespace
}  // namespace wp
