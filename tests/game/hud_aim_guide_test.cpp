#include <gtest/gtest.h>

#include <cmath>

#include "core/clone.h"
#include "hud/hud.h"
#include "hud_fixture.h"
#include "platform/draw/sprite_bank.h"

namespace wp {
namespace {

using test::HudRoom;
using test::HudSetup;

// Colour count in a world box around a room position.
int worldColour(const HudRoom& h, Rgba colour, double x, double y, int r) {
    int px = int(std::lround(x - h.g->view.x)), py = int(std::lround(y - h.g->view.y));
    return test::countColour(h.g->worldImage(), colour, px - r, py - r, px + r, py + r);
}

// Presses on the ball and drags straight down by `pull` units over a few frames, holding on.
void pullDown(HudRoom& h, double pull, int frames = 12) {
    Ball* b = h.ball();
    h.d->press(b->x, b->y);
    h.frame();
    for (int i = 1; i <= frames; ++i) {
        h.d->move(b->x, b->y + pull * i / frames);
        h.frame();
    }
}

TEST(HudAimGuide, dots_grow_in_along_the_aim_and_reset_as_it_shortens) {
    HudRoom h;
    Ball* b = h.ball();
    pullDown(h, 100, 4);
    h.frames(40);  // the shown aim point catches up, the dots settle
    double d = std::hypot(b->endx - b->x, b->endy - b->y);
    int n = int(d / 9) + 1;
    ASSERT_EQ(n, 12);
    for (int i = 0; i < n; ++i) EXPECT_DOUBLE_EQ(b->array[std::size_t(i)], 4) << i;
    EXPECT_NEAR(b->csub, 5.2, 0.05);

    h.d->move(b->x, b->y + 40);  // the aim shortens to 40 units
    h.frames(30);
    d = std::hypot(b->endx - b->x, b->endy - b->y);
    n = int(d / 9) + 1;
    ASSERT_EQ(n, 5);
    for (int i = 0; i < n; ++i) EXPECT_DOUBLE_EQ(b->array[std::size_t(i)], 4) << i;
    for (int i = n; i <= 20; ++i) EXPECT_EQ(b->array[std::size_t(i)], 0) << i;

    h.d->move(b->x, b->y + 58);  // a dot that returns grows in again from nothing
    h.frame();
    h.frame();
    d = std::hypot(b->endx - b->x, b->endy - b->y);
    ASSERT_EQ(int(d / 9) + 1, 6);
    EXPECT_NEAR(b->array[5], 0.35, 1e-9);
}

TEST(HudAimGuide, the_cursor_eases_in_and_everything_resets_when_the_guide_goes) {
    HudRoom h;
    Ball* b = h.ball();
    pullDown(h, 30, 3);
    double k = 4;  // frames with the guide: the press and three drags
    EXPECT_NEAR(b->csub, 5.2 * (1 - std::pow(0.9, k)), 1e-9);
    h.d->release(b->x, b->y + 30);
    h.frame();
    EXPECT_EQ(b->csub, 0);
    EXPECT_EQ(b->locked, 1);
    EXPECT_EQ(b->endx, b->x);
    EXPECT_EQ(b->endy, b->y);
    EXPECT_EQ(b->startx, b->x);
    EXPECT_EQ(b->starty, b->y);
    EXPECT_EQ(b->prevx, h.g->mouseX());
}

TEST(HudAimGuide, drawn_only_for_a_ready_ball_showing_its_own_sprite) {
    HudRoom h({.pixels = true});
    Ball* b = h.ball();
    const Palette& pal = zonePalette(1);
    pullDown(h, 60, 6);
    h.frames(20);
    double midY = (b->y + b->endy) / 2;
    EXPECT_GT(worldColour(h, pal.white, b->x, midY, 3), 0);        // a dot half way along
    EXPECT_GT(worldColour(h, pal.black, b->endx, b->endy, 7), 0);  // the zone's cursor
    // A ball that shows another sprite (sinking, say) has no guide and no aim.
    b->sprite = h.g->sprites().find("spr_dot");
    h.frame();
    EXPECT_EQ(worldColour(h, pal.white, b->x, midY, 3), 0);
    EXPECT_EQ(b->endy, b->y);
}

TEST(HudAimGuide, a_lifted_pyramid_draws_the_night_dots_and_cursor) {
    Instance* pyramid = nullptr;
    HudRoom h({.room = holeRoom(66), .pixels = true, .extra = [&](Game& g) {
                   pyramid = g.create(test::kindOrStandIn("pyramid", {{"grounded", 0}}), 100, 20);
               }});
    setField(*pyramid, "grounded", 0);
    Ball* b = h.ball();
    pullDown(h, 60, 6);
    h.frames(20);
    const Palette& night = nightPalette();
    EXPECT_GT(worldColour(h, night.white, b->x, (b->y + b->endy) / 2, 3), 0);
    EXPECT_GT(worldColour(h, night.black, b->endx, b->endy, 7), 0);
    EXPECT_EQ(worldColour(h, zonePalette(4).white, b->x, (b->y + b->endy) / 2, 3), 0);
}

TEST(HudAimGuide, a_clone_shows_the_same_guide_from_itself_a_palette_on_with_its_own_cursor) {
    HudRoom h({.pixels = true});
    Clone* k = h.g->create<Clone>(40, 100);
    Ball* b = h.ball();
    pullDown(h, 60, 6);
    h.frames(20);
    EXPECT_DOUBLE_EQ(k->endx - k->x, b->endx - b->x);
    EXPECT_DOUBLE_EQ(k->endy - k->y, b->endy - b->y);
    double mid = (b->endy - b->y) / 2;
    EXPECT_GT(worldColour(h, zonePalette(2).white, k->x, k->y + mid, 3), 0) << "the next palette's dots";
    EXPECT_EQ(worldColour(h, zonePalette(2).white, b->x, b->y + mid, 3), 0);
    EXPECT_GT(worldColour(h, 0xFFC12CFFu, k->endx, k->endy, 7), 0) << "spr_cursor6";
}

}  // namespace
}  // namespace wp
