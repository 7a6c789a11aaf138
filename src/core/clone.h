#pragma once
#include "core/roller.h"
#include "platform/draw/trail.h"

namespace wp {

// A clone ball: made at a clone exit when the ball touches an active cloner, it rolls, bounces
// and works the course like the ball, and every putt of the ball shoots it too, with the same
// aim. It counts no strokes, never drops into the cup, never drowns and passes moles and carts.
// It is lost to spikes and lasers, drawn into a plate it lies on when the ball becomes ready, and
// removed by a fresh ball and by the hole reset; a clone that leaves the course keeps existing.
// Its bounce cue only climbs (a clone is never ready), and the plate under it is its look only
// until it is trapped.
class Clone : public Roller {
    WP_DECLARED_KIND(Clone, "clone", Piece)

    Clone() : Roller({.startBeforePoints = true, .cursorWithAim = true}) {}

    double trapped = 0;  // drawn into its plate

    mutable TrailKit kit;  // its own trail's picture, drawn while the hole is dark

    void create() override;
    // The movement step, in its fixed order (clone_step.cpp).
    void step() override;
    void lateStep() override;  // the aim and the depth
    void draw() const override;
    void press() override;
    void release() override;
    RestartOrder restartOrder() const override { return RestartOrder::Clones; }
    void holeRestart() override;                                            // removed
    void newBall() override;                                                // removed
    bool movesByItself() const override { return hspd != 0 || vspd != 0; }  // a rolling clone

    // The aim, once per frame in the drawing pass, while the ball may putt.
    void updateAim();

  private:
    void ownFields(FieldVisitor& v, Place at) override;
};

}  // namespace wp
