// Renders a test scene through the whole pipeline (world, GUI, composition, PNG) and
// leaves it in the test temp folder as wickputt_draw_scene.png for a person to look at.
#include <gtest/gtest.h>

#include "platform/draw/canvas.h"
#include "platform/draw/compose.h"
#include "platform/draw/font.h"
#include "platform/draw/png_io.h"
#include "platform/draw/sprite_bank.h"

namespace wp {
namespace {

struct Palette {
    Rgba white, lite, grey, black;
};
const Palette kZones[4] = {
    {rgba(0xFF, 0xFF, 0x9B), rgba(0x78, 0xFF, 0x66), rgba(0x07, 0xB7, 0x41), rgba(0x03, 0x86, 0x72)},
    {rgba(0xE3, 0xFF, 0xE9), rgba(0x3D, 0xBD, 0xFF), rgba(0x41, 0x0B, 0x98), rgba(0x19, 0x0D, 0x73)},
    {rgba(0xF0, 0xFF, 0xE1), rgba(0x1B, 0xE2, 0xFF), rgba(0x28, 0x50, 0xFF), rgba(0x2A, 0x1C, 0xE3)},
    {rgba(0xFF, 0xF7, 0xC5), rgba(0xFF, 0xC7, 0x50), rgba(0xED, 0x40, 0x29), rgba(0xA8, 0x0D, 0x21)},
};

TEST(Scene, composes_world_and_gui_into_the_window_picture) {
    SpriteBank bank;
    bank.loadAssets(WP_SOURCE_DIR "/assets");
    Fonts fonts = buildFonts(bank);
    const double s = 2;  // GUI pixels per unit at 400 x 756

    // World: one band per zone with its ball, ready rings and a row of aim dots.
    Image world(200, 378);
    Canvas w(world);
    w.setOffset(0, 100 - 378 / 2);  // the view's top for H = 378
    for (int z = 0; z < 4; ++z) {
        double top = -89 + z * 94.5;
        w.fillRect(0, top, 199, top + 94, kZones[z].grey);
        w.fillRect(0, top + 60, 199, top + 94, kZones[z].lite);
        double bx = 40, by = top + 40;
        w.drawSprite(bank.get("spr_actualcircles"), 1 + z, bx, by, 1, 1, 0, kZones[z].white);
        w.drawSprite(bank.get("spr_ball"), z, bx, by);
        for (int i = 0; i < 9; ++i)
            w.drawSprite(bank.get("spr_square"), std::min(i, 4) + 5 * z, bx + 20 + i * 9, by - i * 2);
        w.drawSprite(bank.get("spr_ball"), z, 170, top + 75, 2, 2, 30);
        w.drawSilhouette(bank.get("spr_ball"), z, 150, top + 75, 1, 1, 0, kZones[z].black);
    }

    // GUI: the hole line, scorecard digits, titles, a lock and a level-select label.
    Image gui(400, 756);
    Canvas g(gui);
    const Palette& p = kZones[0];
    auto shadowed = [&](const Font& f, double x, double y, const std::string& t, HAlign h, Rgba c,
                        double sc) {
        g.drawText(f, x, y + 3 * sc, t, h, VAlign::Top, p.black, 1, sc, sc);
        g.drawText(f, x, y, t, h, VAlign::Top, c, 1, sc, sc);
    };
    shadowed(fonts.BFONT, 10 * s, 16 * s, "b1 c9", HAlign::Left, p.lite, s);
    shadowed(fonts.BFONT, 200, 120, "OUT OF STROKES!", HAlign::Center, p.white, s);
    shadowed(fonts.BFONT, 200, 170, "SUNNY MEADOW", HAlign::Center, p.white, s);
    g.drawText(fonts.FONT, 200, 230, "HOLE 1", HAlign::Center, VAlign::Middle, p.white, 1, s, s);
    g.drawText(fonts.GFONT, 200, 260, "PAR:2", HAlign::Center, VAlign::Middle, p.white, 1, s, s);
    g.drawText(fonts.GFONT, 200, 330, "USE THE MOUSE##TO CLICK AND DRAG ##ENJOY!", HAlign::Center,
               VAlign::Middle, p.white, 1, s, s);
    g.drawText(fonts.BFONT, 60, 420, "a", HAlign::Center, VAlign::Middle, p.grey, 1, s, s);
    g.drawText(fonts.GFONT, 200, 420, "SOUND:##ON", HAlign::Center, VAlign::Middle, p.lite, 1, s, s);
    g.drawText(fonts.BFONT, 340, 420, "18", HAlign::Center, VAlign::Middle, p.black, 1, s, s);
    g.drawText(fonts.BFONT, 200, 470, "0123456789-./", HAlign::Center, VAlign::Middle, p.white, 1, s, s);
    g.drawText(fonts.GFONT, 200, 500, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", HAlign::Center, VAlign::Middle, p.white,
               1, s, s);
    g.drawText(fonts.GFONT, 200, 524, "0123456789:;<=>?@_!.,'", HAlign::Center, VAlign::Middle, p.white, 1, s,
               s);
    g.drawText(fonts.BFONT, 200, 550, "ABCDEFGHIJKLM", HAlign::Center, VAlign::Middle, p.white, 1, s, s);
    g.drawText(fonts.BFONT, 200, 578, "NOPQRSTUVWXYZ", HAlign::Center, VAlign::Middle, p.white, 1, s, s);
    const char* strokes[18] = {"3", "2", "4", "1", "2", "10", "_", "_", "_",
                               "_", "_", "_", "_", "_", "_",  "_", "_", "_"};
    for (int j = 0; j < 18; ++j) {
        double x = (36 + 16 * (j % 9)) * s, y = 0.9 * 378 * s + (j < 9 ? -8 : 8) * s;
        g.drawText(fonts.FONT, x, y, strokes[j], HAlign::Center, VAlign::Middle, j == 5 ? p.white : p.lite, 1,
                   s, s);
    }

    Image out;
    composeWindow(world, gui, rgba(0x1B, 0xB3, 0x33), 400, 756, out);
    ASSERT_EQ(out.w, 400);
    ASSERT_EQ(out.h, 756);
    // World pixels are doubled: the zone-1 ball (origin at world (40, 40)) shows its
    // white body at world (38, 38), window (76…77, 76…77).
    EXPECT_EQ(out.at(77, 77), p.white);
    // The hole line "b1 c9" at GUI (20, 32) magnified 2: the "1" starts 16 pixels on,
    // its stem's top at x = 42; its shadow's foot shows 6 pixels below the glyph's foot.
    EXPECT_EQ(out.at(42, 32), p.lite);
    EXPECT_EQ(out.at(42, 49), p.lite);
    EXPECT_EQ(out.at(42, 55), p.black);
    EXPECT_EQ(out.at(0, 0), kZones[0].grey);

    std::string path = testing::TempDir() + "wickputt_draw_scene.png";
    ASSERT_TRUE(writePng(out, path));
    Image back;
    ASSERT_TRUE(readPng(path, back));
    EXPECT_EQ(back.px, out.px);
    std::printf("scene: %s\n", path.c_str());
}

}  // namespace
}  // namespace wp
