#include <gtest/gtest.h>

#include <memory>

#include "engine_fixture.h"
#include "platform/draw/canvas.h"
#include "platform/draw/compose.h"
#include "platform/game.h"

namespace wp {
namespace {

// A backdrop that depends on its position only, drawn first.
struct Backdrop : Instance {
    WP_KIND(Backdrop, "backdrop", Instance)
    void draw() const override {
        Canvas& c = g->canvas();
        c.fillRect(x, y, x + 120, y + 80, 0xFF3060A0u);
        c.fillRect(x + 20, y + 10, x + 60, y + 50, 0xFFE0C040u, 0.5);
    }
};

// Something moving over it that draws on some frames only, sometimes half transparent.
struct Runner : Instance {
    WP_KIND(Runner, "runner", Instance)
    int n = 0;
    void step() override {
        ++n;
        x += 7;
        y += n % 3 == 0 ? -4 : 3;
    }
    void draw() const override {
        if (n % 4 == 3) return;
        Canvas& c = g->canvas();
        c.fillRect(x, y, x + 12, y + 9, 0xFF20C020u, n % 2 ? 1.0 : 0.4);
        c.drawLine(x, y, x - 15, y + 20, 2, 0xFFFFFFFFu);
    }
};

// A GUI panel that changes every few frames and on some frames draws an image (drawn directly).
struct Panel : Instance {
    WP_KIND(Panel, "panel", Instance)
    int n = 0;
    mutable Image badge{4, 4};
    void step() override { ++n; }
    void drawGui() const override {
        Canvas& c = g->canvas();
        c.fillRect(8, 8, 40 + (n / 4) % 3 * 10, 20, 0xFFC04080u, 0.8);
        if (n % 7 == 5) {
            badge.px.assign(badge.px.size(), 0xFF000000u | Rgba(n));
            c.drawImage(badge, 50, 10);
        }
    }
};

std::unique_ptr<Game> pictureGame() {
    auto g = test::makeBareGame(0, 1, true);
    g->view.w = 160;
    g->view.h = 120;
    return g;
}

// The world a frame shows is the same whether the still part is reused or drawn afresh, while
// others move over it, skip frames, and the still part itself moves and moves back; the GUI, kept
// while it repeats, is the one drawn afresh.
TEST(StillPicture, reusing_the_still_part_shows_what_drawing_it_afresh_shows) {
    auto reused = pictureGame(), fresh = pictureGame();
    for (Game* g : {reused.get(), fresh.get()}) {
        auto* b = g->create<Backdrop>(10, 15);
        b->depth = 10;
        b->still = g == reused.get();
        g->create<Runner>(0, 10);
        g->create<Panel>(0, 0);
    }
    // The window's picture kept from frame to frame (compared only where the world was drawn on)
    // is the one composed afresh, also when some frames are never put in the window.
    reused->setWindowSize(320, 240);
    WindowPicture kept;
    Image whole;
    for (int f = 0; f < 30; ++f) {
        // It moves, and later comes back to where its first picture was made.
        if (f == 12 || f == 20)
            for (Game* g : {reused.get(), fresh.get()}) g->first<Backdrop>()->x = f == 12 ? 14 : 10;
        reused->runFrame({});
        fresh->runFrame({});
        ASSERT_EQ(reused->worldImage().px, fresh->worldImage().px) << "frame " << f;
        ASSERT_EQ(reused->guiImage().px, fresh->guiImage().px) << "frame " << f;
        if (f % 5 == 2) continue;
        reused->updateWindow(kept);
        reused->composeWindow(whole);
        ASSERT_EQ(kept.image().px, whole.px) << "frame " << f;
    }
}

}  // namespace
}  // namespace wp
