#include "effects/circles4.h"

#include <numbers>

#include "core/ball.h"
#include "core/controller.h"
#include "platform/draw/canvas.h"
#include "platform/fmath.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Circles4);

void Circles4::guiStep() {
    Game& game = *g;
    const Ball* ball = game.first<Ball>();
    bool ready = ball && ball->mayPutt();
    if (game.mousePressed()) {
        xscalespd = 0.3;
        if (ready) xscale = 0;
    }
    if (game.mouseHeld() && ready)
        radius += (45 - radius) * 0.3;
    else
        radius += (0 - radius) * 0.5;

    torque += 0.8;
    drawnXscale = xscale;
    wobble();
}

void Circles4::drawGui() const {
    Game& game = *g;
    if (radius > 3) {
        const Sprite& dot = game.sprite("spr_dot"_sprite);
        const Controller* c = controllerOf(game);
        double s = game.gui.width / 200;
        double r = radius * drawnXscale;
        double px = game.mouseX(), py = game.mouseY();
        for (int k = 0; k < 36; ++k) {
            double t = (10 * k - torque) * std::numbers::pi / 180;
            double dx = px + r * fm::cos(t), dy = py - r * fm::sin(t);
            game.canvas().drawSprite(dot, 0, (dx - game.view.x) * s, (dy - game.view.y) * s, s, s, 1,
                                     c ? c->white : kWhite);
        }
    }
}

void Circles4::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("radius", radius);
    squashFields(v);
    v.field("torque", torque);
}

}  // namespace wp
