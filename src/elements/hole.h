#pragma once
#include "platform/draw/sprite_name.h"
#include "platform/instance.h"

namespace wp {

// The cup, with its waving flag. Its position is the cup's centre; its collision box is the cup
// alone, so the flag catches nothing.
struct Hole : Instance {
    WP_KIND(Hole, "hole", Instance)

    double fii = 0;  // frame of the waving flag, 0 up to 5 in steps of 0.15

    void create() override;
    void draw() override;
    void fields(FieldVisitor& v) override;
};

// The flag a cup shows in a room of the course.
enum class FlagLook {
    None,           // Hole72: the pyramid carries the cup
    Day,            // the zone's flag
    DarkNear,       // Hole63: the dim flag, only while the ball is near
    DarkLitNear,    // the other dark holes: the dim flag, lit while the ball is near
};
FlagLook flagLookFor(int room);
// The zone's flag sprite by daylight.
const SpriteName& flagSpriteFor(int room);

}  // namespace wp
