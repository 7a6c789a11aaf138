// The ball's step: everything a frame does to the ball, in its one fixed order (replays depend on
// it). Terrain and walls are the ball's own; each course element's reaction is called at its
// place, and a reaction that loses the ball ends the step there.
#include <algorithm>
#include <initializer_list>

#include "ball/ball_cup.h"
#include "ball/ball_lost.h"
#include "ball/ball_motion.h"
#include "ball/ball_present.h"
#include "ball/ball_walls.h"
#include "ball/ball_water.h"
#include "ball/portal_check.h"
#include "core/ball.h"
#include "core/course.h"
#include "effects/dust.h"
#include "elements/bigcart.h"
#include "elements/cloner.h"
#include "elements/key.h"
#include "elements/laser.h"
#include "elements/mole.h"
#include "elements/patternplate.h"
#include "elements/pin.h"
#include "elements/plate.h"
#include "elements/spikes.h"
#include "elements/spring.h"
#include "elements/switch.h"
#include "platform/game.h"

namespace wp {

namespace {

const CueName kSpringCues[5] = {"springs1"_cue, "springs2"_cue, "springs3"_cue, "springs4"_cue,
                                "springs5"_cue};

const CueName kSandCues[6] = {"sand1"_cue, "sand2"_cue, "sand3"_cue, "sand4"_cue, "sand5"_cue, "sand6"_cue};

void sandEffects(Ball& b) {
    Game& g = *b.g;
    if (!(b.hspd > motion::kStop && b.vspd > motion::kStop)) return;
    makeDust(g, b.x, b.y, g.rng.real(3, 8), 0, 0);
    Cues& mixer = g.cues();
    if (std::none_of(std::begin(kSandCues), std::end(kSandCues),
                     [&](const CueName& c) { return mixer.isPlaying(c); }))
        mixer.play(kSandCues[g.rng.whole(0, 5)], false, 10);
}

}  // namespace

void Ball::step() {
    Game& game = *g;
    Roller& m = *this;
    int room = game.room();

    // 1. Decay.
    decayMotion(m, mdecay);
    // 2. Sand.
    bool sand = onSand(*this);
    if (sand) {
        sandDrag(m);
        sandEffects(*this);
    }
    // 3. Stop.
    stopSlowAxes(m);
    // 4. Terrain and plates, out of the cup only; a wrong pattern plate loses the ball.
    if (in == 0) {
        rampPush(m);
        foldNegatives(m);
        sideSlides(m);
        beltSound(game, beltPush(m, sand));
        pressPlates(*this, ppp);
        if (pressPatternPlates(*this)) {
            die(*this);
            return;
        }
    }
    // 5. The path of this frame and what lies on it.
    PathProbes path = probePath(m);
    vector_x = path.dx;
    vector_y = path.dy;
    // A spring on the path counts by the way the ball was going as it was probed.
    bool springUp = v_dir < 180;
    Spring* spring = springOnPath(*this, path, v_dir);
    // 6. Switches.
    switchmute = std::max(0.0, switchmute - 1);
    strikeSwitch(path.switchBlock, switchmute);
    // 7. Spikes, unless a wall comes first on the path.
    if (spikesOnPath(*this, path)) {
        spiked(*this);
        return;
    }
    // 8. Carts, out of the cup only: a strike loses the ball.
    if (in == 0 && meetsCart(*this, path)) {
        struckByCart(*this);
        return;
    }
    // 9. A lit laser, out of the cup only.
    if (in == 0 && litLaserOnPath(*this, path)) {
        lasered(*this);
        return;
    }
    // 10. Pins, moles, keys.
    hitPins(path);
    whackMoles(path);
    hitKeys(path, keysound);
    // 11. Walls; portals in a frame without a rebound.
    BounceRules rules;
    rules.sinking = sunk != 0;
    rules.dust = !path.cloner && !path.clonee;
    rules.quietOnSwitch = true;
    if (!bounceOffWalls(m, path, rules)) portalcheck(m, path, false);
    vector_x = path.dx;
    vector_y = path.dy;
    // 12. Springs.
    if (spring && spring->launch(vspd, v_dir, springUp))
        game.cues().play(kSpringCues[game.rng.whole(0, 4)], false, 10);
    // 13. Move.
    displacementOf(m, vector_x, vector_y);
    x += vector_x;
    y += vector_y;
    // 14. Cloners and clone exits.
    ballTouchesPads(*this, path);
    // 15. Over the stroke limit.
    markOverLimit();
    // 16. Readiness.
    updateReadiness();
    // 17. The cup.
    if (captureTest(*this, path)) capture(*this);
    // 18. In the cup.
    if (in == 1) settleInCup(*this);
    // 19. The trail.
    if (!game.exists<Trail>()) game.create<Trail>(x, y);
    // 20. Bridges, the third zone's last safe position, logs.
    if (sunk == 0 && zoneOf(room) == 3) bridgesAndLogs(*this);
    // 21. The other zones' last safe position.
    if (int zone = zoneOf(room); zone == 1 || zone == 2 || zone == 4) updateLastSafe(*this);
    // 22. Water.
    if (sinkInWater(*this)) return;
    // 23. The river's side of the playfield.
    if (offTheRiver(*this)) return;
    // 24. Leaving the hole.
    leaveHole(*this);
}

void Ball::timer(int n) {
    if (n == kTimerTrophyHold) trophyhold = 0;
}

}  // namespace wp
