#include <gtest/gtest.h>

#include <cmath>

#include "platform/draw/canvas.h"
#include "platform/draw/font.h"
#include "platform/draw/sprite_bank.h"
#include "same_drawing.h"

namespace wp {
namespace {

class Text : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        bank_ = new SpriteBank;
        bank_->loadAssets(WP_SOURCE_DIR "/assets");
        fonts_ = new Fonts(buildFonts(*bank_));
    }
    static void TearDownTestSuite() {
        delete fonts_;
        delete bank_;
    }
    static SpriteBank* bank_;
    static Fonts* fonts_;
    const Font& FONT() { return fonts_->FONT; }
    const Font& BFONT() { return fonts_->BFONT; }
    const Font& GFONT() { return fonts_->GFONT; }
};
SpriteBank* Text::bank_ = nullptr;
Fonts* Text::fonts_ = nullptr;

// Columns of img that hold any ink, as a string of '#' and '.'.
std::string inkColumns(const Image& img) {
    std::string s;
    for (int x = 0; x < img.w; ++x) {
        bool ink = false;
        for (int y = 0; y < img.h; ++y) ink |= img.at(x, y) != 0;
        s += ink ? '#' : '.';
    }
    return s;
}

TEST_F(Text, strips_start_where_the_fonts_say) {
    // Frame i of a strip is the character first + i.
    EXPECT_EQ(FONT().glyph('0').frame, 0);
    EXPECT_EQ(FONT().glyph('A').frame, 'A' - '0');
    EXPECT_EQ(FONT().glyph('_').frame, '_' - '0');
    EXPECT_EQ(BFONT().glyph('-').frame, 0);
    EXPECT_EQ(BFONT().glyph('a').frame, 'a' - '-');
    EXPECT_EQ(BFONT().glyph('c').frame, 'c' - '-');
    EXPECT_EQ(GFONT().glyph('0').frame, FONT().glyph('0').frame);
    EXPECT_EQ(&bank_->get("spr_font"), bank_->find("spr_font"));
}

TEST_F(Text, widths_follow_advance_and_spacing) {
    // FONT: 6-pixel cells, no spacing. BFONT: 7-pixel cells and 1 between.
    EXPECT_EQ(lineWidth(FONT(), "12"), 12);
    EXPECT_EQ(lineWidth(BFONT(), "b1 c9"), 5 * 7 + 4);
    // GFONT: inked columns plus 1: "1" is 3 wide, ":" 1, "P" "A" "R" "2" 5 each.
    EXPECT_EQ(lineWidth(GFONT(), "1:1"), 3 + 1 + 1 + 1 + 3);
    EXPECT_EQ(lineWidth(GFONT(), "PAR:2"), 5 + 1 + 5 + 1 + 5 + 1 + 1 + 1 + 5);
    // A trailing blank keeps its width (centred lines rely on it).
    EXPECT_EQ(lineWidth(GFONT(), "A "), 5 + 1 + GFONT().space);
    EXPECT_EQ(textWidth(GFONT(), "A#PAR:2"), lineWidth(GFONT(), "PAR:2"));
    EXPECT_EQ(textHeight(GFONT(), "A"), 7);
    EXPECT_EQ(textHeight(GFONT(), "A#B"), GFONT().lineHeight + 7);
    EXPECT_EQ(textHeight(GFONT(), "A\r\nB\r\n"), 2 * GFONT().lineHeight + 7);
}

TEST_F(Text, proportional_text_packs_glyphs_one_pixel_apart) {
    Image img(12, 8);
    Canvas c(img);
    c.drawText(GFONT(), 0, 0, "11", HAlign::Left, VAlign::Top);
    EXPECT_EQ(inkColumns(img), "###.###.....");
    Image fixed(14, 8);
    Canvas f(fixed);
    f.drawText(FONT(), 0, 0, "11");
    EXPECT_EQ(inkColumns(fixed), ".###...###....");
}

TEST_F(Text, hash_and_crlf_break_lines_and_alignment_applies_per_line) {
    Image img(40, 40);
    Canvas c(img);
    c.drawText(GFONT(), 20, 20, "1#111\r\n1", HAlign::Center, VAlign::Middle, rgba(255, 0, 0));
    // Three lines, 8 apart, the block (23 tall) centred on y = 20: tops at 8.5, so rows 8, 16, 24.
    auto rowInk = [&](int y) {
        int n = 0;
        for (int x = 0; x < 40; ++x) n += img.at(x, y) != 0;
        return n;
    };
    EXPECT_EQ(rowInk(7), 0);
    EXPECT_GT(rowInk(8), 0);
    EXPECT_GT(rowInk(16), rowInk(8));  // "111" is wider than "1"
    EXPECT_GT(rowInk(24), 0);
    EXPECT_EQ(rowInk(31), 0);
    // The first "1" is 3 wide, centred on x = 20: columns 18 to 20, its foot on row 14.
    EXPECT_EQ(img.at(18, 14), rgba(255, 0, 0));
    EXPECT_EQ(img.at(20, 14), rgba(255, 0, 0));
    EXPECT_EQ(img.at(17, 14), 0u);
    EXPECT_EQ(img.at(21, 14), 0u);
    // Right alignment ends the line at x.
    Image r(30, 8);
    Canvas rc(r);
    rc.drawText(GFONT(), 20, 0, "11", HAlign::Right);
    EXPECT_EQ(inkColumns(r), ".............###.###..........");
}

TEST_F(Text, every_character_the_game_writes_shows_ink) {
    const std::string texts = "0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ_!.,?'";
    for (const Font* f : {&FONT(), &GFONT(), &BFONT()})
        for (char ch : texts) {
            ASSERT_GE(f->glyph(ch).frame, 0) << "'" << ch << "'";
            Image img(20, 20);
            Canvas c(img);
            c.drawText(*f, 0, 0, std::string(1, ch));
            EXPECT_NE(inkColumns(img).find('#'), std::string::npos) << "'" << ch << "'";
        }
    for (char ch : std::string("-./abc")) EXPECT_GE(BFONT().glyph(ch).frame, 0) << ch;
    // A blank draws nothing and moves the pen; lower case reads as capitals.
    EXPECT_EQ(GFONT().glyph(' ').frame, -1);
    EXPECT_EQ(lineWidth(GFONT(), "A B"), 5 + 1 + GFONT().space + 1 + 5);
    EXPECT_EQ(GFONT().glyph('e').frame, GFONT().glyph('E').frame);
    EXPECT_EQ(BFONT().glyph('a').frame, 'a' - '-');  // the lock, not an "A"
}

TEST_F(Text, scale_magnifies_glyphs_and_advances) {
    Image img(30, 20);
    Canvas c(img);
    c.drawText(GFONT(), 0, 0, "11", HAlign::Left, VAlign::Top, kWhite, 1, 2, 2);
    EXPECT_EQ(inkColumns(img), "######..######................");
    EXPECT_NE(img.at(0, 13), 0u);  // the foot of "1", 2 × 7 rows tall
    EXPECT_EQ(img.at(0, 14), 0u);
}

// Text drawn from the glyphs' bit rows must put the pixels, and mark the spans, that blitting each
// glyph puts: the same font with its ink dropped is drawn the general way.
TEST_F(Text, glyphs_from_bit_rows_match_the_general_blit) {
    struct Case {
        double x, y, xs, ys, alpha;
        HAlign h;
        VAlign v;
    };
    const Case cases[] = {
        {20, 10, 1, 1, 1, HAlign::Left, VAlign::Top},
        {20.5, 10.5, 1, 1, 1, HAlign::Left, VAlign::Top},
        {20.3, 9.7, 1, 1, 1, HAlign::Center, VAlign::Middle},
        {30.125, 12.375, 2, 2, 1, HAlign::Center, VAlign::Middle},
        {30.5, 12.5, 2, 2, 1, HAlign::Right, VAlign::Bottom},
        {30.3, 12.6, 2, 2, 1, HAlign::Left, VAlign::Top},
        {25.25, 8.75, 4, 4, 1, HAlign::Left, VAlign::Top},
        {25.5, 8.5, 4, 2, 1, HAlign::Center, VAlign::Top},
        {20, 10, 3, 3, 1, HAlign::Left, VAlign::Top},
        {20.5, 10, 2, 3, 1, HAlign::Left, VAlign::Top},
        {40, 10, -1, 1, 1, HAlign::Left, VAlign::Top},
        {40.5, 20.5, -2, 2, 1, HAlign::Left, VAlign::Top},
        {20, 30, 2, -2, 1, HAlign::Left, VAlign::Top},
        {20, 10, 2, 2, 0.6, HAlign::Left, VAlign::Top},
        {-7.5, 3, 2, 2, 1, HAlign::Left, VAlign::Top},
        {-3, -5.5, 2, 2, 1, HAlign::Left, VAlign::Top},
        {70, 40, 2, 2, 1, HAlign::Left, VAlign::Top},
        {85, 45.5, 4, 4, 1, HAlign::Right, VAlign::Bottom},
        {-40, 10, 1, 1, 1, HAlign::Left, VAlign::Top},
        {40, 200, 2, 2, 1, HAlign::Left, VAlign::Top},
        // An ulp off a pixel edge: the general blit's rounding moves a column.
        {std::nextafter(5.5, 6.0), 10, 2, 2, 1, HAlign::Left, VAlign::Top},
    };
    const std::string text = "B12 C5#PAR:2\r\n?!";
    auto drawn = [&text](const Font& f, const Case& c, Rgba tint, Blend blend, double ox, Image& img,
                         Canvas& cv) {
        img = Image(80, 50);
        cv.clear(0);
        cv.fillRect(0, 20, 79, 24, rgba(10, 20, 30, 128));  // partly covered pixels under the text
        cv.fillRect(60, 0, 79, 49, rgba(90, 20, 30));       // rows drawn on at their right end only
        cv.setOffset(ox, -0.25);
        cv.setBlend(blend);
        cv.drawText(f, c.x, c.y, text, c.h, c.v, tint, c.alpha, c.xs, c.ys);
    };
    for (const Font* font : {&FONT(), &GFONT(), &BFONT()}) {
        Font plain = *font;
        plain.strip.ink.clear();
        ASSERT_NE(font->strip.inkOf(font->strip.frames[0]), nullptr);
        ASSERT_EQ(plain.strip.inkOf(plain.strip.frames[0]), nullptr);
        for (std::size_t i = 0; i < std::size(cases); ++i)
            for (Rgba tint : {kWhite, rgba(0x78, 0xFF, 0x66)})
                for (Blend blend : {Blend::Normal, Blend::Add})
                    for (double ox : {0.0, 0.5}) {
                        Image a, b;
                        Canvas ca(a), cb(b);
                        drawn(*font, cases[i], tint, blend, ox, a, ca);
                        drawn(plain, cases[i], tint, blend, ox, b, cb);
                        const std::string where =
                            "case " + std::to_string(i) + " tint " + std::to_string(tint) + " blend " +
                            std::to_string(int(blend)) + " offset " + std::to_string(ox);
                        ASSERT_TRUE(sameDrawing(a, ca, b, cb)) << where;
                    }
    }
}

}  // namespace
}  // namespace wp
