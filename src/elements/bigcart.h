#pragma once
#include <vector>

#include "core/piece.h"
#include "platform/draw/sprite_name.h"

namespace wp {

struct PathProbes;

// What the two big carts share: a closed route of points (from the map) that the cart follows
// from its start position at a speed set every frame, waiting until the ball first moves and
// slowing down near it. Its picture is a stack of 21 slices turned toward the route point it is
// heading for; its hit area is its footprint, which does not turn.
struct RouteCart : Piece {
    std::vector<double> route;  // x0, y0, x1, y1 … in room units
    double ppoint = 0;          // the route point it is heading for
    double turn = 0;            // heading of the picture, degrees
    double go = 0;              // the ball has moved since this cart was made
    double a = 0;               // wobble phase

    void create() override;
    void step() override;
    void lateStep() override;  // its speed for the ball's gap, its heading, its wobble
    void draw() const override;
    void fields(FieldVisitor& v) override;
    // The stack of slices, wobbling with its phase.
    void drawSlices() const;

    // Sets off along the route (from the map, or taken over by a replacement), still at speed 0.
    void startRoute();
    // Dust thrown up at the four corners, at creation and when it is removed.
    void raiseDust();
    // Removed and made again at its start, waiting for the next shot: on a hole restart and when
    // a cart strikes the ball.
    void holeRestart() override;
    void cartStrike() override { holeRestart(); }
    bool movesByItself() const override { return true; }
    // Set off: the ball has moved since this cart was made.
    bool underway() const { return go == 1; }

  protected:
    virtual const SpriteName& spriteName() const = 0;
    virtual double startTurn() const = 0;
    // The speed along the route with the ball's box `gap` units off.
    virtual double speedFor(double gap) const = 0;
};

// The big cart of Hole10: 0.6 units a frame, 0.4 with the ball's box within 100, 0.3 within 50.
struct Bigcart : RouteCart {
    WP_KIND(Bigcart, "bigcart", Piece)
    RestartOrder restartOrder() const override { return RestartOrder::Bigcarts; }

  protected:
    const SpriteName& spriteName() const override { return "spr_bigcart"_sprite; }
    double startTurn() const override { return 90; }
    double speedFor(double gap) const override;
};

// The dark cart of Hole70: 0.6 units a frame, 0.4 with the ball's box within 50.
struct Bigcart2 : RouteCart {
    WP_KIND(Bigcart2, "bigcart2", Piece)
    RestartOrder restartOrder() const override { return RestartOrder::Bigcarts2; }
    // On the dark layer: its stack of slices, as it draws itself.
    void drawDarkLook() const { drawSlices(); }

  protected:
    const SpriteName& spriteName() const override { return "spr_bigcart2d"_sprite; }
    double startTurn() const override { return 0; }
    double speedFor(double gap) const override;
};

constexpr int kBigcartSlices = 21;

// A mover at its path's leading corner, or along its path, meets a cart of any kind.
bool meetsCart(const Instance& mover, const PathProbes& p);

}  // namespace wp
