// The clone ball's step: the ball's movement order with the clone's differences, top to bottom.
// A clone has no strokes, readiness, cup, drowning, last safe place or way out of the hole: the
// ball's steps after the pads do not exist for it, and the numbers of the steps it shares with the
// ball are the ball's.
#include <algorithm>

#include "ball/ball_motion.h"
#include "ball/ball_walls.h"
#include "ball/portal_check.h"
#include "core/clone.h"
#include "core/controller.h"
#include "effects/dust.h"
#include "elements/cloner.h"
#include "elements/key.h"
#include "elements/laser.h"
#include "elements/pin.h"
#include "elements/plate.h"
#include "elements/spikes.h"
#include "elements/spring.h"
#include "elements/switch.h"
#include "platform/game.h"
#include "platform/input.h"

namespace wp {

namespace {

// A hazard takes the clone: its cue, the screen shakes, nothing replaces it.
void lose(Clone& c, const CueName& cue) {
    Game& g = *c.g;
    g.cues().play(cue, false, 10);
    if (Controller* ctl = controllerOf(g)) ctl->shake(2);
    g.destroy(&c);
}

}  // namespace

void Clone::step() {
    Game& game = *g;
    Roller& m = *this;

    // 0. A test aid: S and W nudge the clone a unit down or up.
    if (game.keyPressed('S')) y += 1;
    if (game.keyPressed('W')) y -= 1;
    // 1. Decay.
    decayMotion(m, mdecay);
    // 2. Sand: the ball's slowing and dust, without its sound.
    bool sand = onSand(*this);
    if (sand) {
        sandDrag(m);
        if (hspd > motion::kStop && vspd > motion::kStop) makeDust(game, x, y, game.rng.real(3, 8), 0, 0);
    }
    // 3. Stop.
    stopSlowAxes(m);
    // 4. Terrain; plates by the clone's own rule (pattern plates ignore clones).
    rampPush(m);
    foldNegatives(m);
    sideSlides(m);
    beltSound(game, beltPush(m, sand));
    clonePressPlates(*this);
    // A trapped clone is drawn into its plate and does nothing else.
    if (trapped == 1) {
        glideIntoPlate(*this);
        return;
    }
    // 5. The path of this frame and what lies on it: no moles, a clone passes them.
    PathProbes path = probePath(m, false);
    vector_x = path.dx;
    vector_y = path.dy;
    bool springUp = v_dir < 180;
    Spring* spring = springOnPath(*this, path, v_dir);
    // 6. Switches (a clone's rebound from a switch sounds like one from a wall).
    switchmute = std::max(0.0, switchmute - 1);
    strikeSwitch(path.switchBlock, switchmute);
    // 7. Spikes, unless a wall comes first: the clone is lost and every pad re-arms.
    if (spikesOnPath(*this, path)) {
        rearmPads(game);
        lose(*this, "spiked"_cue);
        return;
    }
    // 8. Carts: a clone passes through them.
    // 9. A lit laser: the clone is lost, the pads stay as they are.
    if (litLaserOnPath(*this, path)) {
        lose(*this, "lasered"_cue);
        return;
    }
    // 10. Pins and keys; no moles.
    hitPins(path);
    hitKeys(path, keysound);
    // 11. Walls, always with the bounce cue and still dust; portals in a frame without a rebound.
    BounceRules rules;
    rules.dustDrifts = false;
    if (!bounceOffWalls(m, path, rules)) portalcheck(m, path, true);
    vector_x = path.dx;
    vector_y = path.dy;
    // 12. Springs, as for the ball, without a sound.
    if (spring) spring->launch(vspd, v_dir, springUp);
    // 13. Move.
    displacementOf(m, vector_x, vector_y);
    x += vector_x;
    y += vector_y;
    // 14. The pads: they light up, the exit first; a clone never makes a clone.
    cloneTouchesPads(path);
    // Bridges and water are the ball's alone: a clone rolls over both untouched.
}

}  // namespace wp
