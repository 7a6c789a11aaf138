#include "elements/wind.h"

#include "core/controller.h"
#include "platform/draw/canvas.h"
#include "platform/fmath.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Wind);

void Wind::draw() const {
    Canvas& c = g->canvas();
    const Controller* ctl = controllerOf(*g);
    Rgba white = ctl ? ctl->white : kWhite;
    for (int k = 0; k * 0.3 <= 200; ++k) {
        double px = k * 0.3;
        c.fillRect(px, y + 5 * fm::sin(px / 9), px, y + 5 * fm::sin(px / 9), white);
    }
}

}  // namespace wp
