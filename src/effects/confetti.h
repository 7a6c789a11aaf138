#pragma once
#include "platform/instance.h"

namespace wp {

// A scrap of confetti: bursts out, then sways and falls across the screen. Its x counts from the
// view's left edge, so a burst stays put on screen while the camera slides away, and a piece still
// falling when the room changes keeps falling in the next room, faster.
struct Confetti : Instance {
    WP_KIND(Confetti, "confetti", Instance)

    Confetti() { persistent = true; }

    double spd = 0, dir = 0;
    double rotspeed = 0;          // degrees per frame
    double xcale = 1;             // size factor, both axes
    double time = 0, offset = 0;  // sway clock and phase, degrees
    double addon = 0;             // first frame of the zone's three
    double startroom = 0;
    double trophetti = 0;  // falls on a trophy panel: zone-1 colours, no burst

    void create() override;
    void lateStep() override;  // flies, sways and falls; gone below the view
    void draw() const override;
    double drawnY() const;  // where it is drawn
    void fields(FieldVisitor& v) override;
};

// The first of the three confetti frames a room's zone uses.
double confettiSetFor(int room);

}  // namespace wp
