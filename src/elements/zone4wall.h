#pragma once
#include <memory>

#include "elements/walls.h"

namespace wp {

// The wall image of a fourth-zone hole, placed at the room origin: its walls stand in one of two
// layouts, the hole's two phases, which alternate each time the ball becomes ready for a shot
// after having been not ready (normally as it comes to rest; a new ball after a loss counts too).
// The switch blocks and switch conveyors follow the phase. The paused game never counts as the
// ball not being ready.
//
// The layouts come from the hole's map: the first phase's walls are the shapes of the layer
// `walls`, the second's those of `walls2` (draw the hole's fixed walls into both). Each phase is
// both the mask and the picture: sandstone on sand, by night in the dark colours.
struct Zone4wall : Walls {
    WP_KIND(Zone4wall, "zone4wall", Walls)

    double on = 1;     // 1: the first phase, 0: the second
    double start = 0;  // the ball has been ready for a shot since the hole began
    double hang = 0;   // the ball has been seen not ready since the last flip

    void create() override;
    void roomStart() override;  // lays both phases from the hole's map
    void step() override;
    void draw() const override;
    void fields(FieldVisitor& v) override;
    RestartOrder restartOrder() const override { return RestartOrder::Zone4Walls; }
    void holeRestart() override;  // the first phase, waiting for the ball again

    bool firstPhase() const { return on == 1; }
    // The picture of a phase (null without pixels or a map).
    const Image* phasePicture(bool first, bool night) const;

  private:
    void takePhaseShape();
    std::shared_ptr<const MaskBits> phaseShapes_[2];
    std::shared_ptr<const Image> pictures_[2][2];  // [second phase][night]
    bool laid_ = false;                            // the phases were laid from a map
    bool pausedBefore_ = false;
};

// The hole's zone wall (null in holes without one).
Zone4wall* zoneWall(const Game& g);

// The phase rule's view of the ball: whether it is seen not ready for a shot this frame. A paused
// game never counts, nor the frame right after one, when the ball's readiness still holds what
// the paused drawing left in it. `pausedBefore` is the watcher's memory of the last frame.
bool ballSeenNotReady(const Game& g, bool& pausedBefore);
// The ball is ready for a shot.
bool ballReady(const Game& g);

}  // namespace wp
