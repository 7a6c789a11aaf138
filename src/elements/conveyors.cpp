#include "elements/conveyors.h"

#include <cmath>

#include "core/course.h"
#include "elements/floor_depth.h"
#include "elements/zone4wall.h"
#include "platform/draw/canvas.h"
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

void Slide::draw() {
    if (sprite) art_.draw(*this, *sprite, int(frame), kBeltLook);
}

void Switchslide::create() {
    sprite = &g->sprite(beltSprite(zoneHere(*g), false));
    frame_speed = kBeltSpeed;
    depth = kFloorDepth;
    startangle = rotation;
}

void Switchslide::draw() {
    bool first = true;
    if (zoneWallPhase(*g, first)) rotation = switchedAngle(startangle, first);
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

void Slided::draw() {
    bool first = true;
    if (switchs == 1 && zoneWallPhase(*g, first)) rotation = switchedAngle(startangle, first);
}

void Slided::drawDarkLook() {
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

void SideSlide::draw() {
    if (!sprite) return;
    int tile = (zoneHere(*g) - 1) * kSideSlideFrames + int(std::fmod(frame, kSideSlideFrames));
    art_.draw(*this, *sprite, tile, {.capTop = 2, .capBottom = 2, .mirror = mirrored_});
}

}  // namespace wp
