// The ball's step: everything a frame does to the ball, in its one fixed order. Terrain and walls
// are the ball's own; each course element's reaction runs at its place through ballReactions().
#include <algorithm>
#include <initializer_list>

#include "ball/ball.h"
#include "ball/ball_cup.h"
#include "ball/ball_lost.h"
#include "ball/ball_motion.h"
#include "ball/ball_reactions.h"
#include "ball/ball_walls.h"
#include "control/course.h"
#include "control/named_kind.h"
#include "effects/dust.h"
#include "platform/game.h"
#include "platform/sound/mixer.h"

namespace wp {

BallReactions& ballReactions() {
    static BallReactions r;
    return r;
}

namespace {

constexpr const char* kSandCues[6] = {"sand1", "sand2", "sand3", "sand4", "sand5", "sand6"};

// Runs an element's reaction if it is installed; false once the reaction has lost the ball.
template <class Fn, class... Args>
bool react(Ball& b, Fn fn, Args&... args) {
    if (fn) fn(b, args...);
    return b.alive();
}

void sandEffects(Ball& b) {
    Game& g = *b.g;
    if (!(b.hspd > motion::kStop && b.vspd > motion::kStop)) return;
    makeDust(g, b.x, b.y, g.rng.real(3, 8), 0, 0);
    Mixer& mixer = g.sound();
    if (std::none_of(std::begin(kSandCues), std::end(kSandCues), [&](const char* c) { return mixer.isPlaying(c); }))
        mixer.play(kSandCues[g.rng.whole(0, 5)], false, 10);
}

void beltSound(Game& g, bool onBelt) {
    Mixer& mixer = g.sound();
    if (!onBelt) mixer.stop("beltloop");
    else if (!mixer.isPlaying("beltloop")) mixer.play("beltloop", true, 10);
}

}  // namespace

void Ball::step() {
    Game& game = *g;
    const BallReactions& on = ballReactions();
    MotionRef m = motionOf(*this);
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
    // 4. Terrain, out of the cup only.
    if (in == 0) {
        rampPush(m);
        foldNegatives(m);
        sideSlides(m);
        beltSound(game, beltPush(m, sand));
        if (!react(*this, on.pressurePlates) || !react(*this, on.patternPlates) || !react(*this, on.wind)) return;
    }
    // 5. The path of this frame and what lies on it.
    PathProbes path = probePath(m);
    vector_x = path.dx;
    vector_y = path.dy;
    // 6. Switches.
    switchmute = std::max(0.0, switchmute - 1);
    if (!react(*this, on.switches, path)) return;
    // 7. Spikes.
    if (!react(*this, on.spikes, path)) return;
    // 8. Carts and 9. the laser, out of the cup only.
    if (in == 0 && (!react(*this, on.carts, path) || !react(*this, on.laser, path))) return;
    // 10. Pins, moles, keys.
    if (!react(*this, on.pins, path) || !react(*this, on.moles, path) || !react(*this, on.keys, path)) return;
    // 11. Walls; portals in a frame without a rebound.
    BounceRules rules;
    rules.sinking = sunk != 0;
    bool bounced = bounceOffWalls(m, path, pitchmp, rules);
    vector_x = path.dx;
    vector_y = path.dy;
    if (!bounced && !react(*this, on.portals, path)) return;
    // 12. Springs.
    if (!react(*this, on.springs, path)) return;
    // 13. Move.
    displacementOf(m, vector_x, vector_y);
    x += vector_x;
    y += vector_y;
    // 14. Cloners and clone exits.
    if (!react(*this, on.cloners, path)) return;
    // 15. Over the stroke limit.
    markOverLimit();
    // 16. Readiness.
    updateReadiness();
    // 17. The cup.
    if (captureTest(*this, path)) capture(*this);
    // 18. In the cup.
    if (in == 1) settleInCup(*this);
    // 19. The trail.
    if (!existsOf(game, kinds::trail)) createOf(game, kinds::trail, x, y);
    // 20. Bridges, the third zone's last safe position, logs.
    if (sunk == 0) {
        if (!react(*this, on.bridges)) return;
        if (zoneOf(room) == 3) updateLastSafe(*this, true);
        if (!react(*this, on.logs)) return;
    }
    // 21. The other zones' last safe position.
    if (int zone = zoneOf(room); zone == 1 || zone == 2 || zone == 4) updateLastSafe(*this, false);
    // 22. Water.
    if (!react(*this, on.water)) return;
    // 23. Hole46: off the side of the playfield.
    if (game.roomName() == "Hole46" && !react(*this, on.offTheSide)) return;
    // 24. Leaving the hole.
    leaveHole(*this);
}

void Ball::timer(int n) {
    if (n == kTimerTrophyHold) trophyhold = 0;
}

}  // namespace wp
