#pragma once
#include <memory>

#include "platform/draw/image.h"
#include "platform/instance.h"

namespace wp {

class Game;
namespace levels {
struct LevelMap;
}

// The dark layer of the pyramid holes: a 200 × 200 picture over the course (`spr_darkness`, the
// frame the map gives it), shown while the hole's pyramid hangs lifted. Each frame, whether it is
// shown or not, it is drawn again on an off-screen surface: the picture, then the dark looks of
// the pieces that must be seen in the dark, then discs of light cut out of it around the ball, its
// clones and the active mechanisms. A lost surface is made again at the next frame's drawing.
struct Darkness : Instance {
    WP_KIND(Darkness, "darkness", Instance)

    double surf = 0;     // the surface's id (0: none)
    double a = 0;        // flicker phase of the lights
    double darkspd = 0;  // the first dark hole's opening light after the ball is sunk

    void create() override;
    void roomStart() override;
    void roomEnd() override;
    void lateStep() override;  // the flicker, the lantern's opening and the light's hum
    void draw() const override;
    void fields(FieldVisitor& v) override;

    // The radius of a light disc with `extra` added: 20, flickering by 3.
    double lightRadius(double extra) const;

  private:
    void makeSurface();
    void drawDarkLooks() const;
    void cutLights() const;
    // A map tried from another levels folder gets its own picture instead of the shipped frame.
    std::shared_ptr<const Image> own_;
};

// The dark picture of a hole drawn from its map: the night, with the walls of the map's wall
// layers painted faintly into it.
Image darknessPicture(const levels::LevelMap& map);

// The lights' flicker phase of the hole's dark layer (0 where there is none).
double darknessFlicker(const Game& g);

}  // namespace wp
