#include "platform/draw/compose.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/draw/canvas.h"
#include "platform/draw/png_io.h"
#include "platform/draw/surface.h"
#include "platform/draw/trail.h"

namespace wp {
namespace {

TEST(Letterbox, fits_the_source_shape_and_centres_it) {
    struct Case {
        int sw, sh, dw, dh;
        Rect expect;
    };
    for (const Case& c : {
             Case{200, 378, 400, 756, {0, 0, 400, 756}},
             Case{200, 378, 1000, 500, {367, 0, 265, 500}},  // landscape: bars left and right
             Case{200, 350, 400, 1000, {0, 150, 400, 700}},  // taller than the source: bars above and below
         }) {
        Rect r = letterbox(c.sw, c.sh, c.dw, c.dh);
        EXPECT_EQ(r.x, c.expect.x);
        EXPECT_EQ(r.y, c.expect.y);
        EXPECT_EQ(r.w, c.expect.w);
        EXPECT_EQ(r.h, c.expect.h);
    }
}

TEST(SharpBox, scales_by_a_whole_number_where_it_fits_well_and_fills_the_letterbox_otherwise) {
    struct Case {
        int sw, sh, dw, dh;
        Rect expect;
    };
    for (const Case& c : {
             Case{200, 378, 400, 756, {0, 0, 400, 756}},        // exactly twice
             Case{200, 350, 1920, 1080, {660, 15, 600, 1050}},  // 3 of 3.09
             Case{200, 350, 1366, 768, {483, 34, 400, 700}},    // 2 of 2.19
             Case{200, 350, 600, 600, {128, 0, 343, 600}},      // 1 of 1.71 would waste the window
             Case{200, 350, 200, 200, {43, 0, 114, 200}},       // smaller than the source
         }) {
        Rect r = sharpBox(c.sw, c.sh, c.dw, c.dh);
        SCOPED_TRACE(std::to_string(c.dw) + "x" + std::to_string(c.dh));
        EXPECT_EQ(r.x, c.expect.x);
        EXPECT_EQ(r.y, c.expect.y);
        EXPECT_EQ(r.w, c.expect.w);
        EXPECT_EQ(r.h, c.expect.h);
    }
    // Every source pixel becomes the same whole block of window pixels.
    Image world(4, 7), out;
    for (int i = 0; i < 28; ++i) world.px[std::size_t(i)] = rgba(std::uint8_t(i * 9), 0, 0);
    composeWindow(world, Image(), rgba(0, 0, 9), 13, 22, out, true);  // 3× into 13 × 22
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(out.at(x, y), world.at(x / 3, y / 3)) << x << "," << y;
    EXPECT_EQ(out.at(12, 0), rgba(0, 0, 9));
    EXPECT_EQ(out.at(0, 21), rgba(0, 0, 9));
}

TEST(Letterbox, maps_window_pixels_back_to_source_pixels) {
    Rect r = letterbox(200, 378, 1000, 500);
    double sx, sy;
    windowToSource(r, 200, 378, 367 + 265 / 2.0, 250, sx, sy);
    EXPECT_DOUBLE_EQ(sx, 100);
    EXPECT_DOUBLE_EQ(sy, 189);
    windowToSource(r, 200, 378, 367, 0, sx, sy);
    EXPECT_DOUBLE_EQ(sx, 0);
    EXPECT_DOUBLE_EQ(sy, 0);
    windowToSource(r, 200, 378, 100, 0, sx, sy);  // in the left bar
    EXPECT_LT(sx, 0);
}

TEST(Compose, world_and_gui_fill_the_letterbox_over_the_background) {
    const Rgba bg = rgba(27, 179, 51);
    Image world(2, 2);
    world.px = {rgba(1, 0, 0), rgba(2, 0, 0), rgba(3, 0, 0), rgba(4, 0, 0)};
    Image gui(4, 4);  // the GUI has its own size, same shape as the world
    gui.at(3, 0) = rgba(0, 0, 255);
    gui.at(0, 3) = rgba(0, 0, 255, 128);
    Image out;
    composeWindow(world, gui, bg, 10, 4, out);  // landscape: letterbox x 3 … 6
    ASSERT_EQ(out.w, 10);
    ASSERT_EQ(out.h, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x : {0, 1, 2, 7, 8, 9}) EXPECT_EQ(out.at(x, y), bg) << x << "," << y;
    }
    EXPECT_EQ(out.at(3, 0), rgba(1, 0, 0));
    EXPECT_EQ(out.at(4, 1), rgba(1, 0, 0));
    EXPECT_EQ(out.at(5, 1), rgba(2, 0, 0));
    EXPECT_EQ(out.at(5, 3), rgba(4, 0, 0));
    EXPECT_EQ(out.at(6, 0), rgba(0, 0, 255));  // GUI pixel over the world
    EXPECT_EQ(out.at(3, 3), rgba(1, 0, 128));  // half-transparent GUI pixel blends
    // A world pixel that is not opaque shows the background through it.
    world.px[0] = 0;
    composeWindow(world, Image(), bg, 10, 4, out);
    EXPECT_EQ(out.at(3, 0), bg);
}

TEST(Surfaces, can_be_lost_and_made_again) {
    SurfaceStore store;
    int id = store.create(30, 20);
    ASSERT_TRUE(store.exists(id));
    EXPECT_EQ(store.image(id).w, 30);
    EXPECT_EQ(store.image(id).at(5, 5), 0u);  // starts transparent
    Canvas c(store.image(id));
    c.fillRect(0, 0, 29, 19, rgba(9, 9, 9));
    store.loseAll();
    EXPECT_FALSE(store.exists(id));
    EXPECT_THROW(store.image(id), std::out_of_range);
    int again = store.create(30, 20);
    EXPECT_NE(again, id);  // the stale id stays missing
    EXPECT_FALSE(store.exists(id));
    EXPECT_EQ(store.image(again).at(5, 5), 0u);
    store.free(again);
    EXPECT_EQ(store.count(), 0);
}

TEST(Surfaces, an_erased_darkness_layer_draws_over_the_world) {
    // The darkness pattern: fill a surface dark, erase a light hole, draw it over the world.
    SurfaceStore store;
    int dark = store.create(20, 20);
    Canvas d(store.image(dark));
    d.clear(rgba(0, 0, 0));
    d.setBlend(Blend::Subtract);
    d.fillCircle(10, 10, 4, kWhite);
    Image world(20, 20, rgba(200, 200, 200));
    Canvas w(world);
    w.drawImage(store.image(dark), 0, 0);
    EXPECT_EQ(world.at(10, 10), rgba(200, 200, 200));
    EXPECT_EQ(world.at(1, 1), rgba(0, 0, 0));
}

TEST(Png, round_trips_straight_alpha) {
    Image img(3, 2);
    img.px = {rgba(255, 0, 0),  rgba(0, 255, 0, 128), 0,
              rgba(1, 2, 3, 4), rgba(250, 251, 252),  rgba(9, 8, 7, 6)};
    std::string path = testing::TempDir() + "wp_draw_roundtrip.png";
    ASSERT_TRUE(writePng(img, path));
    Image back;
    ASSERT_TRUE(readPng(path, back));
    EXPECT_EQ(back.w, 3);
    EXPECT_EQ(back.h, 2);
    // A fully transparent pixel may come back with any colour.
    back.px[2] = 0;
    EXPECT_EQ(back.px, img.px);
    EXPECT_FALSE(readPng(path + ".missing", back));
    EXPECT_FALSE(writePng(img, "/nonexistent-dir/x.png"));
}

TEST(Trail, draws_a_ribbon_that_fades_toward_the_tail) {
    TrailKit trail;
    Image img(60, 20);
    Canvas c(img);
    for (int f = 0; f < 12; ++f) {
        std::fill(img.px.begin(), img.px.end(), 0);
        trail.draw(c, 10 + 4 * f, 10, 10, 4, rgba(255, 255, 0), -1, 1, 1);
    }
    EXPECT_EQ(trail.kept(), 10);
    // Head at x = 54, tail at x = 18.
    auto alphaAt = [&](int x) { return alphaOf(img.at(x, 10)); };
    EXPECT_GT(alphaAt(53), alphaAt(40));
    EXPECT_GT(alphaAt(40), alphaAt(25));
    EXPECT_EQ(alphaAt(10), 0);
    EXPECT_EQ(img.at(53, 10) & 0xFFFFFF, 0xFFFF00u);
    // Narrower toward the tail.
    auto thickness = [&](int x) {
        int n = 0;
        for (int y = 0; y < 20; ++y) n += img.at(x, y) != 0;
        return n;
    };
    EXPECT_GE(thickness(52), 3);
    EXPECT_LT(thickness(25), thickness(52));
}

TEST(Trail, a_resting_owner_leaves_no_ribbon) {
    TrailKit trail;
    Image img(20, 20);
    Canvas c(img);
    for (int f = 0; f < 20; ++f) trail.draw(c, 10, 10, 10, 4, kWhite, -1, 1, 1);
    for (Rgba p : img.px) EXPECT_EQ(p, 0u);
    trail.reset();
    EXPECT_EQ(trail.kept(), 0);
}

}  // namespace
}  // namespace wp

namespace wp {
namespace {

TEST(Compose, reading_only_the_drawn_gui_spans_gives_the_same_picture) {
    Image world(20, 30, rgba(5, 6, 7));
    Image gui(40, 60);
    Canvas g(gui);
    Image full, sparse;
    for (int frame = 0; frame < 3; ++frame) {
        g.clear(0);
        // Each frame draws somewhere else, so a partial clear must wipe the last frame's marks.
        g.fillRect(3 + frame * 10, 2 + frame * 15, 9 + frame * 10, 5 + frame * 15, rgba(200, 10, 10));
        g.fillCircle(30 - frame * 5, 50, 4, rgba(10, 200, 10), 0.5);
        g.drawLine(0, 59, 39, 40 - frame * 10, 1, kWhite);
        composeWindow(world, gui, rgba(1, 1, 1), 40, 60, full);
        composeWindow(world, g, rgba(1, 1, 1), 40, 60, sparse);
        EXPECT_EQ(sparse.px, full.px) << frame;
        composeWindow(world, gui, rgba(1, 1, 1), 70, 60, full);  // scaled GUI, letterboxed
        composeWindow(world, g, rgba(1, 1, 1), 70, 60, sparse);
        EXPECT_EQ(sparse.px, full.px) << frame;
    }
    g.clear(0);
    for (Rgba p : gui.px) ASSERT_EQ(p, 0u);
    // A resized image is cleared whole.
    gui = Image(40, 60, rgba(9, 9, 9));
    g.clear(0);
    for (Rgba p : gui.px) ASSERT_EQ(p, 0u);
}

}  // namespace
}  // namespace wp

namespace wp {
namespace {

// The kept picture is the one composed whole, frame after frame, and what it lists as changed is
// exactly the rows that differ from the frame before (none for a frame like the last).
TEST(Compose, kept_window_picture_changes_only_the_rows_that_differ) {
    Image world(20, 30, rgba(5, 6, 7));
    Image guiImg(40, 60);
    Canvas w(world), g(guiImg);
    WindowPicture pic;
    Image before, whole;
    struct Case {
        int winW, winH;
        bool moveWorld, moveGui;
    };
    const Case cases[] = {{40, 60, false, false}, {40, 60, true, false},  {40, 60, false, true},
                          {40, 60, false, false}, {40, 60, true, true},   {70, 60, true, false},
                          {70, 60, false, true},  {70, 60, false, false}, {33, 97, true, true},
                          {33, 97, false, false}, {33, 97, false, false}};
    int frame = 0;
    for (const Case& c : cases) {
        ++frame;
        w.clear(rgba(5, 6, 7));
        w.fillRect(2, c.moveWorld ? frame : 4, 6, (c.moveWorld ? frame : 4) + 2, rgba(200, 100, 0), 0.5);
        g.clear(0);
        g.fillRect(30, c.moveGui ? frame * 5 : 10, 36, (c.moveGui ? frame * 5 : 10) + 3, rgba(0, 200, 10));
        g.drawLine(0, 59, 39, 40, 1, kWhite);
        before = pic.image();
        pic.update(world, g, rgba(1, 1, 1), c.winW, c.winH, false);
        composeWindow(world, guiImg, rgba(1, 1, 1), c.winW, c.winH, whole);
        ASSERT_EQ(pic.image().px, whole.px) << frame;
        std::vector<char> listed(std::size_t(c.winH), 0);
        for (const WindowPicture::Band& b : pic.changed())
            for (int y = b.y0; y < b.y1; ++y) listed[std::size_t(y)] = 1;
        bool sameSize = before.w == c.winW && before.h == c.winH;
        for (int y = 0; y < c.winH; ++y) {
            bool differs = !sameSize || !std::equal(&before.px[std::size_t(y) * c.winW],
                                                    &before.px[std::size_t(y + 1) * c.winW],
                                                    &whole.px[std::size_t(y) * c.winW]);
            EXPECT_EQ(bool(listed[std::size_t(y)]), differs) << "frame " << frame << " row " << y;
        }
    }
    pic.invalidate();
    pic.update(world, g, rgba(1, 1, 1), 33, 97, false);
    ASSERT_EQ(pic.changed().size(), 1u);
    EXPECT_EQ(pic.changed()[0].y0, 0);
    EXPECT_EQ(pic.changed()[0].y1, 97);
}

}  // namespace
}  // namespace wp
