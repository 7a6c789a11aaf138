#pragma once
#include "elements/area_art.h"
#include "platform/instance.h"

namespace wp {

// Conveyor belts: while the ball overlaps one (and is not on sand) the belt sets the ball's
// motion on its axis to the belt's direction, its rotation of 0, 90, 180 or 270 degrees, and
// speeds it up. The belt's image depends on the zone and runs in the belt's direction.
struct Slide : Instance {
    WP_KIND(Slide, "slide", Instance)

    void create() override;
    void draw() const override;

  protected:
    mutable AreaArt art_;  // the tiled picture, made again only when the piece changes
};

// A switch conveyor: it runs along its start angle while the fourth zone's wall image shows its
// first phase and the other way while it shows the second.
struct Switchslide : Instance {
    WP_KIND(Switchslide, "switchslide", Instance)

    double startangle = 0;

    void create() override;
    void lateStep() override;  // turned with the wall's phase
    void draw() const override;
    void fields(FieldVisitor& v) override;

  private:
    mutable AreaArt art_;  // the tiled picture, made again only when the piece changes
};

// A belt seen only on the darkness layer, which draws it; the four of Hole72 marked `switchs`
// turn with the zone wall's phase like a switch conveyor.
struct Slided : Slide {
    WP_KIND(Slided, "slided", Slide)

    double startangle = 0;
    double switchs = 0;

    void create() override;
    void lateStep() override;  // turned with the wall's phase when it switches
    void draw() const override {}
    void fields(FieldVisitor& v) override;
    // Its look on the darkness layer, the only place it is seen: its belt at its rotation.
    void drawDarkLook() const;
};

// Side slides: a strip that throws the ball sideways, to the right or to the left. Their image
// runs at 2 frames per frame; the left ones are the right ones mirrored.
struct SideSlide : Instance {
    void create() override;
    void draw() const override;

  protected:
    bool mirrored_ = false;
    mutable AreaArt art_;  // the tiled picture, made again only when the piece changes
};

struct Rightslide : SideSlide {
    WP_KIND(Rightslide, "rightslide", Instance)
};

struct Rightslide2 : Rightslide {
    WP_KIND(Rightslide2, "rightslide2", Rightslide)
};

struct Leftslide : SideSlide {
    WP_KIND(Leftslide, "leftslide", Instance)
    Leftslide() { mirrored_ = true; }
};

struct Leftside2 : Leftslide {
    WP_KIND(Leftside2, "leftside2", Leftslide)
};

// The rotation a switch conveyor takes from the zone wall's phase: its start angle in the first
// phase, turned half a turn in the second.
double switchedAngle(double startangle, bool firstPhase);

}  // namespace wp
