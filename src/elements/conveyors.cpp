#include "elements/conveyors.h"

#include <cmath>
#include <numbers>

#include "core/course.h"
#include "elements/floor_depth.h"
#include "elements/zone4wall.h"
#include "platform/draw/canvas.h"
#include "platform/fmath.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Slide);
WP_REGISTER_KIND(Switchslide);
WP_REGISTER_KIND(Slided);
WP_REGISTER_KIND(Rightslide);
WP_REGISTER_KIND(Rightslide2);
WP_REGISTER_KIND(Leftslide);
WP_REGISTER_KIND(Leftside2);

namespace {

// Frames of one zone's side-slide animation in spr_rightslide.
constexpr int kSideSlideFrames = 8;
// Belts crawl along at half a frame per frame.
constexpr double kBeltSpeed = 0.5;
// A belt's rails are its tile's three top and three bottom rows; its arrows show whole at
// every width.
constexpr AreaLook kBeltLook{.capTop = 3, .capBottom = 3, .wholeSign = true};

const SpriteName& beltSprite(int zone, bool dark) {
    switch (zone) {
        case 2:
            return "spr_slide"_sprite;
        case 3:
            return "spr_slide3"_sprite;
        case 4:
            return dark ? "spr_slide4d"_sprite : "spr_slide4"_sprite;
        default:
            return "spr_slide2"_sprite;
    }
}

int zoneHere(const Game& g) {
    int z = zoneOf(g.room());
    return z > 0 ? z : 1;
}

// The zone wall's phase, when the hole has one.
bool zoneWallPhase(const Game& g, bool& first) {
    const Zone4wall* zw = zoneWall(g);
    if (zw) first = zw->firstPhase();
    return zw != nullptr;
}

// A switching conveyor turns half a turn about its own middle, so it covers the same floor in both
// phases: placed by a corner, its position moves to the opposite corner in the second phase.
void turnInPlace(Instance& belt, double startangle, bool first) {
    belt.rotation = switchedAngle(startangle, first);
    double dx = 0, dy = 0;
    if (!first && belt.shape && !belt.shape->empty()) {
        const MaskBits& m = *belt.shape;
        double u = ((m.bx0 + m.bx1) / 2.0 - m.xorig) * belt.scale_x;
        double v = ((m.by0 + m.by1) / 2.0 - m.yorig) * belt.scale_y;
        double a = startangle;
        double c = a == 0 ? 1 : a == 180 ? -1 : a == 90 || a == 270 ? 0 : fm::cos(a * std::numbers::pi / 180);
        double sn = a == 90              ? 1
                    : a == 270           ? -1
                    : a == 0 || a == 180 ? 0
                                         : fm::sin(a * std::numbers::pi / 180);
        dx = 2 * (u * c + v * sn);
        dy = 2 * (-u * sn + v * c);
    }
    belt.x = belt.xstart + dx;
    belt.y = belt.ystart + dy;
}

}  // namespace

double switchedAngle(double startangle, bool firstPhase) {
    double a = firstPhase ? startangle : startangle + 180;
    if (a >= 360) a -= 360;
    return a;
}

void Slide::create() {
    sprite = &g->sprite(beltSprite(zoneHere(*g), false));
    frame_speed = kBeltSpeed;
    depth = kFloorDepth;
}

void Slide::draw() const {
    if (sprite) art_.draw(*this, *sprite, int(frame), kBeltLook);
}

void Switchslide::create() {
    sprite = &g->sprite(beltSprite(zoneHere(*g), false));
    frame_speed = kBeltSpeed;
    depth = kFloorDepth;
    startangle = rotation;
}

void Switchslide::lateStep() {
    bool first = true;
    if (zoneWallPhase(*g, first)) turnInPlace(*this, startangle, first);
}

void Switchslide::draw() const {
    if (sprite) art_.draw(*this, *sprite, int(frame), kBeltLook);
}

void Switchslide::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("startangle", startangle);
}

void Slided::create() {
    sprite = &g->sprite(beltSprite(zoneHere(*g), true));
    frame_speed = kBeltSpeed;
    depth = kFloorDepth;
    startangle = rotation;
}

void Slided::lateStep() {
    bool first = true;
    if (switchs == 1 && zoneWallPhase(*g, first)) turnInPlace(*this, startangle, first);
}

void Slided::drawDarkLook() const {
    if (sprite) art_.draw(*this, *sprite, int(frame), kBeltLook);
}

void Slided::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("startangle", startangle);
    v.field("switchs", switchs);
}

void SideSlide::create() {
    sprite = &g->sprite("spr_rightslide"_sprite);
    frame_speed = 2;
    depth = kFloorDepth;
}

void SideSlide::draw() const {
    if (!sprite) return;
    int tile = (zoneHere(*g) - 1) * kSideSlideFrames + int(std::fmod(frame, kSideSlideFrames));
    art_.draw(*this, *sprite, tile, {.capTop = 2, .capBottom = 2, .mirror = mirrored_});
}

}  // namespace wp
