#pragma once
#include "core/piece.h"
#include "platform/sound/cue_name.h"

namespace wp {

class Ball;

// A pattern plate of the memory puzzle: a floor pad the ball presses by rolling onto it. The
// pattern handler plays the sequence on the plates first; the ball must then roll over them in
// the same order (its `pl1`, `pl2`, `pl4`, `pl1`; `pl3` is never part of it). A wrong plate loses
// the ball; the completed sequence opens the pattern gate. Clones pass over pattern plates.
//
// Placed as a point at its centre (`spr_patternplate`, 21 × 21); the ball's links `pl1` … `pl4`
// name the four plates.
struct Patternplate : Piece {
    WP_KIND(Patternplate, "patternplate", Piece)

    double pressed = 0;
    double timer = 0;   // 270 while pressed, else 0 (its look only)
    double cloned = 0;  // never set: pattern plates take no clones

    void create() override;
    void lateStep() override;  // its frame and timer from whether it is down
    void draw() const override;
    void fields(FieldVisitor& v) override;
    RestartOrder restartOrder() const override { return RestartOrder::PatternPlates; }
    void holeRestart() override;  // up

    // Its look on the darkness layer (pressed or up); the layer also sets its timer, where it
    // draws that look.
    void drawDarkLook() const;
    void holdTimer();
    bool down() const { return pressed == 1 || cloned == 1; }
};

// The ball's pattern plate `k` (1 to 4), when its link names one.
Patternplate* patternPlate(const Game& g, const Ball& b, int k);

// The note of the ball's pattern plate `k` (1, 2 and 4 have their own; any other sounds `note4`).
const CueName& patternNote(int k);

// The ball's pattern input, each frame out of the cup: onto a plate that is up, the next plate of
// the sequence is pressed (`platepush` and its note) and the ball's `pln` climbs; any other plate
// loses the ball: returns true, and the caller loses it as spikes do. Once solved, any plate just
// presses (`note4`). Off every plate, after the demonstration, the pressed plates come up
// (`platerelease` each).
bool pressPatternPlates(Ball& b);

}  // namespace wp
