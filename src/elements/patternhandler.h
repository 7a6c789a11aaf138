#pragma once
#include "core/piece.h"

namespace wp {

// The pattern puzzle's handler: 120 frames after the hole starts (or restarts) it plays the
// sequence on the ball's pattern plates, one press every `wait` frames with its note (`pl1`
// `note1`, `pl2` `note2`, `pl4` `note4`, `pl1` `note1`), and lets the ball be shot when it ends.
// Until then the ball is never ready for a shot.
struct Patternhandler : Piece {
    WP_KIND(Patternhandler, "patternhandler", Piece)

    double wait = 40;  // frames between the notes
    double ready = 0;  // the demonstration is over

    void create() override;
    void timer(int n) override;  // 0 to 4: the steps of the demonstration
    void fields(FieldVisitor& v) override;
    RestartOrder restartOrder() const override { return RestartOrder::PatternHandlers; }
    void holeRestart() override;  // the demonstration plays again
};

// A pattern handler is playing its demonstration: the ball may not be shot.
bool patternPlaying(const Game& g);

}  // namespace wp
