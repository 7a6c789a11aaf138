#pragma once
#include "core/piece.h"
#include "platform/draw/trail.h"

namespace wp {

// A clone ball: made at a clone exit when the ball touches an active cloner, it rolls, bounces
// and works the course like the ball, and every putt of the ball shoots it too, with the same
// aim. It counts no strokes, never drops into the cup, never drowns and passes moles and carts.
// It is lost to spikes and lasers, drawn into a plate it lies on when the ball becomes ready, and
// removed by a fresh ball and by the hole reset; a clone that leaves the course keeps existing.
class Clone : public Piece {
    WP_KIND(Clone, "clone", Piece)

    // Motion, as the ball's.
    double hspd = 0, vspd = 0;
    double h_dir = 90, v_dir = 90;
    double mdecay = 0.97;
    double vector_x = 0, vector_y = 0;

    // Aim, followed as the ball's, shot when the ball may putt.
    double pressedit = 0;
    double startx = 0, starty = 0;
    double endx = 0, endy = 0, endxx = 0, endyy = 0;
    double prevx = 0, prevy = 0;
    double locked = 0;
    double csub = 0;

    double pitchmp = 1;  // the bounce cue's step: a clone is never ready, so it only climbs
    double keysound = 0, switchmute = 0;
    InstanceId ppp;      // the plate under it (look only, until it is trapped)
    double trapped = 0;  // drawn into its plate

    mutable TrailKit kit;  // its own trail's picture, drawn while the hole is dark

    void create() override;
    // The movement step, in its fixed order (clone_step.cpp).
    void step() override;
    void lateStep() override;  // the aim and the depth
    void draw() const override;
    void press() override;
    void release() override;
    void fields(FieldVisitor& v) override;
    RestartOrder restartOrder() const override { return RestartOrder::Clones; }
    void holeRestart() override;  // removed
    void newBall() override;      // removed
    bool movesByItself() const override { return hspd != 0 || vspd != 0; }  // a rolling clone

    // The aim, once per frame in the drawing pass, while the ball may putt.
    void updateAim();
};

}  // namespace wp
