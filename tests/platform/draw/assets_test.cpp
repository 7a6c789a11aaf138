#include <gtest/gtest.h>

#include <filesystem>

#include "platform/draw/sprite_bank.h"

namespace wp {
namespace {

const std::string kAssets = WP_SOURCE_DIR "/assets";

TEST(Assets, every_art_file_loads) {
    for (const char* dir : {"/sprites", "/fonts"}) {
        // Counted per folder, so that an empty folder, or one whose files changed extension, fails
        // instead of passing with nothing loaded.
        int files = 0;
        for (const auto& e : std::filesystem::directory_iterator(kAssets + dir)) {
            if (e.path().extension() != ".txt") continue;
            ++files;
            ArtFile f;
            ASSERT_NO_THROW(f = loadArtFile(e.path().string())) << e.path();
            EXPECT_EQ(f.sprite.name, e.path().stem().string()) << "a file is named after its sprite";
            EXPECT_GT(f.sprite.frameCount(), 0);
        }
        EXPECT_GT(files, 0) << dir;
    }
}

TEST(Assets, the_sprites_the_game_names_are_there_in_shape) {
    SpriteBank bank;
    bank.loadAssets(kAssets);
    bank.require({"spr_ball", "spr_actualcircles", "spr_dot", "spr_square", "spr_font", "spr_bfont"});
    const Sprite& ball = bank.get("spr_ball");
    EXPECT_EQ(ball.frameCount(), 4);  // one per zone
    EXPECT_EQ(ball.xorig * 2, ball.width());
    EXPECT_NE(ball.frames[0].px, ball.frames[1].px);
    EXPECT_GE(bank.get("spr_actualcircles").frameCount(), 7);  // the rings end on frame 6
    EXPECT_EQ(bank.get("spr_square").frameCount(), 30);        // 5 growth steps x 6 palettes
}

TEST(SpriteBank, a_missing_name_throws_naming_it) {
    SpriteBank bank;
    bank.loadAssets(kAssets);
    // A lookup with find reports absence as null, while get and require throw.
    EXPECT_EQ(bank.find("spr_nothing"), nullptr);
    try {
        bank.get("spr_nothing");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "missing sprite: spr_nothing");
    }
    try {
        // Two names are missing, and the message must give the first in list order.
        bank.require({"spr_ball", "spr_gone", "spr_also_gone"});
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "missing sprite: spr_gone");
    }
}

TEST(SpriteBank, generators_run_once_on_first_use) {
    SpriteBank bank;
    int runs = 0;
    // The generator leaves the sprite's name empty; the bank fills in the registered one.
    bank.registerGenerator("spr_made", [&] {
        ++runs;
        Sprite s;
        s.frames.push_back(Image(2, 2, rgba(1, 2, 3)));
        return s;
    });
    // A registered generator satisfies require without being run, so the check costs no drawing.
    bank.require({"spr_made"});
    EXPECT_EQ(runs, 0);
    const Sprite& s = bank.get("spr_made");
    EXPECT_EQ(s.name, "spr_made");
    // The same address shows that the sprite is kept, not made again or copied. The name stays
    // taken after the run, so registering it once more throws.
    EXPECT_EQ(&bank.get("spr_made"), &s);
    EXPECT_EQ(runs, 1);
    EXPECT_THROW(bank.registerGenerator("spr_made", [] { return Sprite{}; }), std::runtime_error);
}

TEST(ArtFormat, palettes_frames_and_copies) {
    ArtFile f = parseArt(R"(# two frames, the second a recoloured copy
sprite spr_t   # the name
origin 1 0
palette
  a #FF0000     # red
  b #00FF0080

frame
ab.
.a.

a #0000FF
frame like 0
)",
                         "t");
    // The copy replays frame 0's rows with the palette in force at that point: a has become blue,
    // so both of its pixels change. Eight-digit colours end in the opacity, so 80 gives 128, and a
    // dot is a fully clear pixel.
    ASSERT_EQ(f.sprite.frameCount(), 2);
    EXPECT_EQ(f.sprite.xorig, 1);
    EXPECT_EQ(f.sprite.frames[0].at(0, 0), rgba(255, 0, 0));
    EXPECT_EQ(f.sprite.frames[0].at(1, 0), rgba(0, 255, 0, 128));
    EXPECT_EQ(f.sprite.frames[0].at(2, 0), 0u);
    EXPECT_EQ(f.sprite.frames[1].at(0, 0), rgba(0, 0, 255));
    EXPECT_EQ(f.sprite.frames[1].at(1, 1), rgba(0, 0, 255));
}

TEST(ArtFormat, errors_name_the_file_and_line) {
    struct Bad {
        const char* text;
        const char* message;
    };
    for (const Bad& b :
         {Bad{"sprite s\nframe\nab\n", "t:3: 'a' is not in the palette"},
          Bad{"sprite s\na #12345\n", "t:2: bad colour '#12345'"},
          Bad{"sprite s\na #123456\nframe\naa\n\nframe\na\n", "t:6: frame is 1x1, the first is 2x1"},
          Bad{"font f\nfirst 0\nlast 1\nX #FFFFFF\nglyph 0\nX\n", "t:6: strip has no glyph for '1'"},
          Bad{"sprite s\nframe\n", "t:2: frame has no rows"}}) {
        try {
            parseArt(b.text, "t");
            ADD_FAILURE() << b.text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), b.message);
        }
    }
}

TEST(ArtFormat, a_font_strip_orders_frames_by_code_then_extras) {
    ArtFile f =
        parseArt("font f\nfirst A\nlast B\nX #FFFFFF\n\nglyph !\nX.\n\nglyph B\n.X\n\nglyph A\nXX\n", "t");
    ASSERT_TRUE(f.glyphs);
    EXPECT_EQ(f.glyphs->first, 'A');
    ASSERT_EQ(f.sprite.frameCount(), 3);
    EXPECT_EQ(f.sprite.frames[0].at(0, 0), rgba(255, 255, 255));  // A
    EXPECT_EQ(f.sprite.frames[1].at(0, 0), 0u);                   // B
    ASSERT_EQ(f.glyphs->extras.size(), 1u);
    EXPECT_EQ(f.glyphs->extras[0].first, '!');
    EXPECT_EQ(f.glyphs->extras[0].second, 2);
}

}  // namespace
}  // namespace wp
