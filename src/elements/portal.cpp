#include "elements/portal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "elements/floor_depth.h"
#include "elements/hole_rules.h"
#include "platform/draw/canvas.h"
#include "platform/fields.h"
#include "platform/fmath.h"
#include "platform/game.h"
#include "platform/levels/link_rules.h"

namespace wp {

WP_REGISTER_KIND(Portal);

namespace {

const bool links = levels::declareLink(Portal::kind(), "partner", "portal",
                                       levels::kRequired | levels::kPaired, {"face", "reverse"});

constexpr int kShapeDepth = 6;  // the shape's thickness behind the point
constexpr int kBar = 5;         // a bar's thickness across the face
constexpr double kRipple = 0.4;
constexpr double kOnTheFloor = kFloorDepth - 4;
constexpr double kNightDepth = -1;  // the night holes draw it over their scenery
constexpr double kDeg = std::numbers::pi / 180;

}  // namespace

Rgba portalColour(const Game& g, bool reverse) {
    if (holeRules(g).nightPortals) return 0xFF90D105u;
    return reverse ? 0xFFB4F600u : 0xFF00DB67u;
}

void Portal::roomStart() {
    int len = std::max(1, int(std::lround(length)));
    // The origin sits on the far edge of the 6-unit width, which puts the whole rectangle behind
    // the point.
    shape = MaskBits::rect(kShapeDepth, len, kShapeDepth, len / 2.0);
    frame_speed = 0;
    depth = holeRules(*g).nightPortals ? kNightDepth : kOnTheFloor;
}

void Portal::lateStep() {
    drawnIncr = incr;
    incr += kRipple;
}

void Portal::draw() const {
    Game& game = *g;
    Canvas& c = game.canvas();
    Rgba colour = portalColour(game, reverse != 0);
    double ca = fm::cos(rotation * kDeg), sa = fm::sin(rotation * kDeg);
    double mirror = scale_x < 0 ? -1 : 1;
    // A point of the strip's own frame (u across the face, behind the point negative; v along it)
    // in the room.
    auto room = [&](double u, double v, double& rx, double& ry) {
        u *= mirror;
        rx = x + u * ca + v * sa;
        ry = y - u * sa + v * ca;
    };
    int len = std::max(1, int(std::lround(length)));
    for (int i = 0; i < len; ++i) {
        double shift = std::round(fm::sin((i / 2.0 + drawnIncr) * 0.7));
        double v0 = i - len / 2.0;
        double ax = 0, ay = 0, bx = 0, by = 0;
        room(-kBar + shift, v0, ax, ay);
        room(shift, v0 + 1, bx, by);
        c.fillRect(std::round(std::min(ax, bx)), std::round(std::min(ay, by)),
                   std::round(std::max(ax, bx)) - 1, std::round(std::max(ay, by)) - 1, colour);
    }
}

void Portal::fields(FieldVisitor& v) {
    Piece::fields(v);
    v.field("partner", partner);
    v.field("face", face);
    v.field("reverse", reverse);
    v.field("length", length);
    v.field("incr", incr);
}

}  // namespace wp
