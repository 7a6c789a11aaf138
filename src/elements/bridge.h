#pragma once
#include <cstdint>

#include "core/piece.h"

namespace wp {

class Canvas;

// A plank bridge over water. The moment a ball touches it, it starts to sink; about 31 frames
// later it no longer carries the ball, so the ball has to keep rolling. While it carries the ball
// (`seen` = 1) the ball does not sink, even over water. It is drawn through the water, so it
// shows only where there is water under it. In the flood hole the rising water sinks it too.
// Every fresh ball or clone, and the hole restart, makes it whole again. The second kind
// (`bridge2`, the angled bridge) is the same with its own shape.
struct BridgeBase : Piece {
    WP_FAMILY(BridgeBase, "bridges", Piece)

    double fell = 0;  // the collapse has started
    double seen = 1;  // still carries the ball

    void create() override;
    void step() override;
    void timer(int n) override;    // 0: the planks' sound
    void draw() const override {}  // drawn through the water
    void fields(FieldVisitor& v) override;
    void holeRestart() override { rearm(); }
    void rearm() override;

    bool sinking() const { return sprite == sunkImage_; }
    // Carries a ball in this frame: a bridge that stops carrying lets the ball go in the next
    // frame, whichever of the two steps first.
    bool carries() const;
    // Into the water's float layer: standing, or sinking at its frame.
    void drawOnWater(Canvas& c) const;

  protected:
    virtual const Sprite& standingImage() const = 0;
    virtual const Sprite& sinkingImage() const = 0;

  private:
    const Sprite* sunkImage_ = nullptr;
    std::uint64_t goneIn_ = 0;  // the frame in which it stopped carrying
};

struct Bridge : BridgeBase {
    WP_KIND(Bridge, "bridge", BridgeBase)
    RestartOrder restartOrder() const override { return RestartOrder::Bridges; }

  protected:
    const Sprite& standingImage() const override;
    const Sprite& sinkingImage() const override;
};

struct Bridge2 : BridgeBase {
    WP_KIND(Bridge2, "bridge2", BridgeBase)
    RestartOrder restartOrder() const override { return RestartOrder::Bridges2; }

  protected:
    const Sprite& standingImage() const override;
    const Sprite& sinkingImage() const override;
};

// The bridges under a ball at (x, y): its centre, then, while no bridge of the kind is found,
// the points one unit left, up, right and down of it; once for each kind. What is found starts
// to fall. Returns whether a bridge found still carries the ball.
bool touchBridges(Game& g, double x, double y);
// Whether a bridge of either kind under (x, y), found as above, still carries a ball; touches
// nothing.
bool carriedByBridge(const Game& g, double x, double y);

}  // namespace wp
