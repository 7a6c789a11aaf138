#pragma once
#include "core/piece.h"

namespace wp {

class Canvas;

// A log drifting across the river: a third of a unit a frame in its direction (its horizontal
// scale, +1 right or −1 left), in its lane's layer (depth 1 to 4). It is gone once well past
// the far side. A ball resting with its centre on a log drifts with it and does not sink. Logs
// are drawn through the water, mirrored against their direction of travel.
struct Log : Piece {
    WP_KIND(Log, "log", Piece)

    void create() override;
    void step() override;
    void draw() const override {}  // drawn through the water
    void drawOnWater(Canvas& c) const;
    bool movesByItself() const override { return true; }

    double direction() const { return scale_x < 0 ? -1 : 1; }
};

// The river's log source: four lanes that each launch a log 50 frames after the hole starts and
// then every 275 frames, all in the same frames.
struct Logger : Piece {
    WP_KIND(Logger, "logger", Piece)

    double startmp = 1;  // speed factor of the logs

    void create() override;
    void timer(int n) override;
    void fields(FieldVisitor& v) override;
    bool movesByItself() const override { return true; }
};

// The log whose mask holds (x, y), if any.
Log* logUnder(const Game& g, double x, double y);
// How far a log moves in a frame: its direction / 3 times the source's speed factor.
double logDrift(const Log& l);

}  // namespace wp
