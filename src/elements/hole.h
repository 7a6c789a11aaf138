#pragma once
#include "elements/hole_rules.h"
#include "platform/draw/sprite_name.h"
#include "platform/instance.h"

namespace wp {

// The cup, with its waving flag. Its position is the cup's centre; its collision box is the cup
// alone, so the flag catches nothing.
struct Hole : Instance {
    WP_KIND(Hole, "hole", Instance)

    double fii = 0;       // frame of the waving flag, 0 up to 5 in steps of 0.15
    double drawnFii = 0;  // fii as this frame draws it: before the flag waves on

    void create() override;
    void lateStep() override;  // the flag waves
    void draw() const override;
    void fields(FieldVisitor& v) override;
    // On the dark layer: the flag in the dark (`spr_c4s2`), five frames of its own for each dark
    // picture, `picture` the darkness's frame.
    void drawDarkLook(int picture) const;
};

// The zone's flag sprite by daylight.
const SpriteName& flagSpriteFor(int room);

}  // namespace wp
