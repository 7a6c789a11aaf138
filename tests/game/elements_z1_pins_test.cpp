#include <gtest/gtest.h>

#include "elements/blade.h"
#include "elements/pin.h"
#include "elements_z1_fixture.h"
#include "hud/restartpress.h"

namespace wp {
namespace {

using test::all;
using test::cueStarted;
using test::Z1Room;

// z1_pins: ten pins in a triangle, its head at (100, 70) and the pin (100, 90) on the ball's line.
Pin* pinAt(const Game& g, double x, double y) {
    // Matches the start position, not the current one, so a pin is found even after it has been
    // struck and moved.
    for (Pin* p : all<Pin>(g))
        if (p->xstart == x && p->ystart == y) return p;
    return nullptr;
}

TEST(Z1Pins, a_pin_struck_in_consecutive_frames_restarts_its_flash_and_leaves_5_frames_after_the_last) {
    Z1Room h("z1_pins.tmj");
    h.frame();
    Pin* pin = pinAt(*h.g, 100, 90);
    ASSERT_NE(pin, nullptr);
    Ball* b = h.ball();
    b->x = 100;
    b->y = 120;
    h.roll(3, 90);
    ASSERT_TRUE(h.until([&] { return pin->whiten == 1; }, 30));
    EXPECT_TRUE(cueStarted(*h.g, "bowling"));
    EXPECT_EQ(b->v_dir, 270) << "a pin stops the ball as a wall";
    // Sent straight back at it faster, the ball touches it again in the next frame.
    b->v_dir = b->h_dir = 90;
    b->vspd = b->hspd = 7;
    h.frame();
    EXPECT_TRUE(cueStarted(*h.g, "bowling"));
    EXPECT_EQ(pin->timers[0], 5) << "the countdown starts over";
    h.frames(4);
    EXPECT_EQ(pin->x, 100) << "5 frames after the first touch it still stands";
    EXPECT_EQ(pin->whiten, 1);
    h.frame();
    EXPECT_EQ(pin->x, 400);
    EXPECT_EQ(pin->whiten, 0);
    EXPECT_EQ(all<Pin>(*h.g).size(), 10u);
}

TEST(Z1Pins, restartpress_stands_every_pin_again_at_its_start) {
    Z1Room h("z1_pins.tmj");
    h.frame();
    for (Pin* p : all<Pin>(*h.g)) strikePin(*p);
    h.frames(6);
    for (Pin* p : all<Pin>(*h.g)) ASSERT_EQ(p->x, p->xstart + 300);
    restartpress(*h.g);
    h.frame();
    std::vector<Pin*> pins = all<Pin>(*h.g);
    ASSERT_EQ(pins.size(), 10u);
    for (Pin* p : pins) {
        EXPECT_EQ(p->x, p->xstart);
        EXPECT_EQ(p->whiten, 0);
    }
}

TEST(Z1Blades, blades_turn_steadily_and_the_fan_stays_within_a_quarter_turn) {
    Z1Room h("z1_blades.tmj");
    Blade* sails = h.g->first<Blade>();
    Blade2* fan = h.g->first<Blade2>();
    ASSERT_NE(sails, nullptr);
    ASSERT_NE(fan, nullptr);
    h.frames(17);
    // 17 frames at 2.5 degrees make 42.5, a value a double holds exactly, so plain equality works.
    EXPECT_EQ(sails->rotation, 42.5);
    EXPECT_EQ(fan->rotation, 42.5);
    h.frame();
    EXPECT_EQ(sails->rotation, 45);
    EXPECT_EQ(fan->rotation, -45) << "reaching 45 it goes back to -45";
    // 100 frames turn the fan through 250 degrees, so it wraps more than once.
    for (int i = 0; i < 100; ++i) {
        h.frame();
        EXPECT_GE(fan->rotation, -45);
        EXPECT_LT(fan->rotation, 45);
    }
    EXPECT_FALSE(sails->is<Walls>()) << "scenery";
}

}  // namespace
}  // namespace wp
