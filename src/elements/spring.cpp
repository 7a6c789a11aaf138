#include "elements/spring.h"

#include <algorithm>

#include "core/controller.h"
#include "core/path_probes.h"
#include "elements/gate1.h"
#include "elements/hole_rules.h"
#include "elements/watersurf.h"
#include "platform/draw/canvas.h"
#include "platform/fields.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Spring);

namespace {

constexpr double kLeastThrow = 4;
constexpr double kAnimSpeed = 0.25;
constexpr double kLastFrame = 9;
constexpr int kFlash = 5;
constexpr int kFloodHides = 2;  // the flood frame from which the springs are under water

}  // namespace

void Spring::create() {
    rearm();
    whiten = 0;
}

// Leaves whiten alone, so a flash already running still ends by its timer.
void Spring::rearm() {
    sprung = 0;
    sprite = &g->sprite("spr_ingstatic"_sprite);
    // Launch swaps the sprite but not this mask, so the spring's animation does not alter the mask
    // set here.
    mask = sprite;
    frame = 0;
    frame_speed = 0;
}

// Speed and direction are changed in place, and stay untouched when the spring has already fired.
bool Spring::launch(double& vspd, double& v_dir, bool wasUp) {
    if (sprung != 0) return false;
    Game& game = *g;
    v_dir = wasUp ? 270 : 90;
    // A speed of 2.5 is raised to 4; a speed of 6 is kept.
    vspd = std::max(kLeastThrow, vspd);
    whiten = 1;
    timers[0] = kFlash;
    sprite = &game.sprite(wasUp ? "spr_ing"_sprite : "spr_ing2"_sprite);
    frame = 0;
    frame_speed = kAnimSpeed;
    sprung = 1;
    // The gate of the spring-gate hole follows its first spring; it stays open when a fresh
    // ball re-arms the spring.
    if (holeRules(game).springGate && game.first<Spring>() == this)
        game.each<Gate1>([](Gate1* gate) { gate->openBySpring(); });
    return true;
}

void Spring::step() {
    if (sprung == 0) {
        frame = 0;
        frame_speed = 0;
    } else if (frame > kLastFrame) {
        // Pinning the frame at 9, reached after about 36 steps at 0.25 each, keeps the animation
        // from looping.
        frame = kLastFrame;
        frame_speed = 0;
    }
}

void Spring::timer(int n) {
    if (n == 0) whiten = 0;
}

bool Spring::underWater() const {
    if (holeRules(*g).water != WaterRise::Flood) return false;
    const Watersurf* w = g->first<Watersurf>();
    return w && w->level() >= kFloodHides;
}

void Spring::draw() const {
    if (!sprite || underWater()) return;
    Game& game = *g;
    double dy = holeRules(game).water == WaterRise::Flood ? 1 : 0;
    Canvas& c = game.canvas();
    if (whiten == 1) {
        const Controller* ctl = controllerOf(game);
        Rgba outline = ctl ? ctl->black : rgba(0x2A, 0x1C, 0xE3);
        for (auto [ox, oy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            c.drawSilhouette(*sprite, frame, x + ox, y + dy + oy, scale_x, scale_y, rotation, outline);
        c.drawSilhouette(*sprite, frame, x, y + dy, scale_x, scale_y, rotation, kWhite);
        return;
    }
    c.drawSprite(*sprite, frame, x, y + dy, scale_x, scale_y, rotation);
}

void Spring::fields(FieldVisitor& v) {
    Piece::fields(v);
    v.field("sprung", sprung);
    v.field("whiten", whiten);
}

Spring* springOnPath(const Instance& mover, const PathProbes& p, double v_dir) {
    // Both ranges are open, so 0, 180 and 360 count as sideways and find no spring.
    bool up = v_dir > 0 && v_dir < 180;
    bool down = v_dir > 180 && v_dir < 360;
    if (!up && !down) return nullptr;
    return mover.g->firstOnSegment<Spring>(p.lx, p.ly, p.lx + p.dx, p.ly + p.dy, &mover);
}

}  // namespace wp
