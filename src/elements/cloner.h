#pragma once
#include "elements/walls.h"
#include "platform/instance_id.h"

namespace wp {

class Ball;

// A pad of a cloner pair, set in a wall and facing play; solid like the wall it sits in. Its face
// lies 5 units from its centre toward the way it faces: down at rotation 0, right at 90, up at
// 180, left at 270 (no other rotation). A pad is active until a clone is made through it, then
// spent until it is re-armed by a fresh ball, the hole reset or a clone lost on spikes. Every
// touch lights its face (`h`, fading by a tenth a frame); an active pad breathes sparks every 27
// frames. Side pads (90, 270) take `spr_clonerside` as their shape.
struct ClonePad : Walls {
    WP_FAMILY(ClonePad, "clonepad", Walls)

    double expired = 0;              // spent
    double h = 0;                    // the face's light, 0 to 1
    double ii = 0;                   // animation frame, 2/9 a frame
    double hang = 1;                 // latch of the idle sparks
    double drawnH = 0, drawnIi = 0;  // h and ii as this frame draws them: before they move on

    void create() override;
    void roomStart() override;
    void lateStep() override;  // the light fades, the animation runs, idle sparks fly
    void draw() const override;
    void fields(FieldVisitor& v) override;
    void holeRestart() override { expired = 0; }
    void newBall() override { expired = 0; }

    // The quarter turns of its rotation (0 to 3) and the way its face looks, in degrees.
    int quarter() const;
    double faceDir() const;
    // A point's offsets across (hori) and along (vert) the pad's own frame, and back.
    void offsetsOf(double px, double py, double& hori, double& vert) const;
    void pointAt(double hori, double vert, double& px, double& py) const;

    // A touch by the ball or a clone when nothing is made: `clonefailed` unless the face is still
    // lit from a touch in the last few frames; the face lights. Returns whether it sounded.
    bool touchedSpent();
    // The sparks a ball's touch throws off the face, at the ball's place along it.
    void bounceSparks(const Instance& ball);
    // A spray of sparks along the face: the exit's burst or the idle breath.
    void faceSparks(double lo, double hi, bool inflow);
    // On the dark layer: a spent pad's frame, and its face's light as it fades.
    void drawDarkLook() const;

  protected:
    virtual bool entrance() const = 0;
};

// The entrance of a pair: the ball touching it while active makes a clone at its exit (`cex`).
struct Cloner : ClonePad {
    WP_KIND(Cloner, "cloner", ClonePad)

    InstanceId cex;

    void fields(FieldVisitor& v) override;
    RestartOrder restartOrder() const override { return RestartOrder::Cloners; }

  protected:
    bool entrance() const override { return true; }
};

// The exit of a pair: where a clone comes out. The ball never makes a clone here.
struct Clonee : ClonePad {
    WP_KIND(Clonee, "clonee", ClonePad)

    RestartOrder restartOrder() const override { return RestartOrder::Clonees; }

  protected:
    bool entrance() const override { return false; }
};

struct PathProbes;
// The ball's touch of the pads on its path, after it has moved: the cloner first (an active one
// makes a clone), then the exit.
void ballTouchesPads(Ball& ball, const PathProbes& p);
// A clone's touch of the pads on its path: the exit first, then the cloner; it only lights them.
void cloneTouchesPads(const PathProbes& p);
// Every pad active again.
void rearmPads(Game& g);

}  // namespace wp
