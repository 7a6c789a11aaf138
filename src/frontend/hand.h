#pragma once
#include "effects/squash.h"
#include "platform/instance.h"

namespace wp {

// The pointer hand on the GUI layer: follows the pointer on desktops (hidden on phones), takes the
// screen's colours, and squashes briefly a frame after each release.
class Hand : public Instance, public Squash {
    WP_KIND(Hand, "hand", Instance)

    Hand() { persistent = true; }

    void create() override;
    void step() override;
    void timer(int n) override;
    void release() override;
    void drawGui() const override;
    void fields(FieldVisitor& v) override;

    // The frame pair (released frame; held is one more) for the screen as it is now.
    int framePair() const;
};

// The hand lives through every room of a run; the front end makes it when there is none.
Hand* ensureHand(Game& g);

}  // namespace wp
