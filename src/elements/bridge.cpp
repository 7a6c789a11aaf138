#include "elements/bridge.h"

#include <initializer_list>
#include <utility>

#include "elements/hole_rules.h"
#include "elements/watersurf.h"
#include "platform/draw/canvas.h"
#include "platform/fields.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Bridge);
WP_REGISTER_KIND(Bridge2);

namespace {

constexpr int kSoundDelay = 12;
constexpr double kSinkSpeed = 0.2;
constexpr double kGoneAfter = 6;  // the frame of the sinking image after which it carries nothing
constexpr int kFloodSinks = 2;    // the flood frame above which the bridges go under
const CueName kPlankCues[12] = {"bs1"_cue, "bs2"_cue, "bs3"_cue, "bs4"_cue,  "bs5"_cue,  "bs6"_cue,
                                "bs7"_cue, "bs8"_cue, "bs9"_cue, "bs10"_cue, "bs11"_cue, "bs12"_cue};

bool flooded(const Game& g) {
    if (holeRules(g).water != WaterRise::Flood) return false;
    // A flood hole without a water surface counts as dry, and a level of exactly 2 still leaves
    // the bridges up.
    const Watersurf* w = g.first<Watersurf>();
    return w && w->level() > kFloodSinks;
}

template <class T>
T* bridgeAt(const Game& g, double x, double y) {
    // The point itself is tried first, then one unit to each side, so a point just off the plank's
    // edge still finds the bridge.
    for (auto [dx, dy] : {std::pair{0, 0}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}})
        if (Instance* b = g.atPoint(x + dx, y + dy, T::kind())) return static_cast<T*>(b);
    return nullptr;
}

}  // namespace

void BridgeBase::create() {
    sunkImage_ = &sinkingImage();
    rearm();
}

void BridgeBase::rearm() {
    seen = 1;
    fell = 0;
    sprite = &standingImage();
    mask = sprite;  // it carries the ball over its whole plank while it sinks
    frame = 0;
    frame_speed = 0;
}

void BridgeBase::step() {
    // The flood is checked first so that the sinking starts in the same step.
    if (flooded(*g)) fell = 1;
    if (fell == 1 && !sinking()) {
        timers[0] = kSoundDelay;
        sprite = sunkImage_;
        frame = 0;
        // At 0.2 image frames a step, the bridge carries for about 30 steps after it starts to
        // sink.
        frame_speed = kSinkSpeed;
    }
    if (sinking() && frame > kGoneAfter && seen == 1) {
        seen = 0;
        // The frame number lets carries say yes for the rest of this frame, so the answer does not
        // depend on whether the bridge or the asker runs first.
        goneIn_ = g->frameNumber();
    }
    // Once under, it stays under.
    if (sinking() && frame >= sprite->frameCount() - 1) {
        // Held on the last image with the speed at 0, as the animation would otherwise run on past
        // it.
        frame = sprite->frameCount() - 1;
        frame_speed = 0;
    }
}

bool BridgeBase::carries() const { return seen == 1 || goneIn_ == g->frameNumber(); }

void BridgeBase::timer(int n) {
    if (n == 0) g->cues().play(kPlankCues[g->rng.whole(0, 11)], false, 10);
}

void BridgeBase::drawOnWater(Canvas& c) const {
    if (sprite) c.drawSprite(*sprite, frame, x, y, scale_x, scale_y, rotation);
}

void BridgeBase::fields(FieldVisitor& v) {
    Piece::fields(v);
    v.field("fell", fell);
    v.field("seen", seen);
}

const Sprite& Bridge::standingImage() const { return g->sprite("spr_bridge"_sprite); }
const Sprite& Bridge::sinkingImage() const { return g->sprite("spr_bridgesunk"_sprite); }

// The flood hole's angled bridge is drawn in the flood's colours.
const Sprite& Bridge2::standingImage() const {
    return holeRules(*g).water == WaterRise::Flood ? g->sprite("spr_bridge2b"_sprite)
                                                   : g->sprite("spr_bridge2"_sprite);
}
const Sprite& Bridge2::sinkingImage() const {
    return holeRules(*g).water == WaterRise::Flood ? g->sprite("spr_bridgesunk2b"_sprite)
                                                   : g->sprite("spr_bridgesunk2"_sprite);
}

bool touchBridges(Game& g, double x, double y) {
    bool carried = false;
    for (BridgeBase* b : {static_cast<BridgeBase*>(bridgeAt<Bridge>(g, x, y)),
                          static_cast<BridgeBase*>(bridgeAt<Bridge2>(g, x, y))}) {
        if (!b) continue;
        // Marked before carries is asked and for both kinds, so where two bridges meet both go
        // down. The touch itself is still carried, as seen changes only in step.
        b->fell = 1;
        carried = carried || b->carries();
    }
    return carried;
}

// Asks the same question as touchBridges without making a bridge fall.
bool carriedByBridge(const Game& g, double x, double y) {
    const Bridge* b = bridgeAt<Bridge>(g, x, y);
    const Bridge2* b2 = bridgeAt<Bridge2>(g, x, y);
    return (b && b->carries()) || (b2 && b2->carries());
}

}  // namespace wp
