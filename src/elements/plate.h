#pragma once
#include "core/piece.h"
#include "platform/instance_id.h"

namespace wp {

// A pressure plate: a floor pad that holds its plate gates open while the ball is on it and for
// 180 frames after the ball leaves it. Eight lamps round its rim show the time left, going out one
// every 20 frames with a tick (`platetick`). A clone captured by the plate holds it down for good
// (until the plates are reset); a clone crossing it during a shot only makes it look pressed.
//
// Placed as a point at its centre (`spr_plate`, 21 × 21, in the zone's colours).
struct Plate : Piece {
    WP_KIND(Plate, "plate", Piece)

    double pressed = 0;    // the ball is on it
    double timer = -1;     // the countdown: 270 while held, falling 1.5 a frame; holds its gates while >= 0
    double cloned = 0;     // a captured clone holds it
    double cloneheld = 0;  // a clone rests on it during a shot (its look only)
    double fill = 0;       // the captured clone has reached the centre: its picture lies in the plate

    void create() override;
    // The countdown runs in the drawing pass: a plate held in a frame's steps is at 268.5 when
    // its gates next look.
    void lateStep() override;  // its frame; the held timer runs down, ticking
    void draw() const override;
    void fields(FieldVisitor& v) override;
    RestartOrder restartOrder() const override { return RestartOrder::Plates; }
    void holeRestart() override;  // up, counted out, no clone
    void cartStrike() override { holeRestart(); }

    bool holdsGates() const { return timer >= 0; }
    // On the dark layer: `spr_platedarkness`, pressed in while pressed, cloned or clone-held.
    void drawDarkLook() const;
    // Lamps lit round the rim, 0 to 8.
    int lampsLit() const;
};

// The ball's plate press, each frame out of the cup: on a plate it presses it (`platepush` when
// it was up) and remembers it in `ppp`; off every plate it lets the remembered one up
// (`platerelease`).
void pressPlates(Instance& ball, InstanceId& ppp);

class Clone;
// A clone's plate press, each frame until it is trapped. While the ball is ready for a shot a
// clone on a plate that holds no clone yet is trapped by it (`cloneplatepush`): the plate is held
// for good. While the ball rolls a clone on a plate only makes it look pressed (`platepush`), and
// off every plate lets that look go (`platerelease`).
void clonePressPlates(Clone& clone);
// A trapped clone glides into its plate, a tenth of the way each frame; within a unit of the
// centre it is gone and its picture lies in the plate. Returns whether the clone is gone.
bool glideIntoPlate(Clone& clone);

}  // namespace wp
