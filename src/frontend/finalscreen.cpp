#include "frontend/finalscreen.h"

#include "core/controller.h"
#include "frontend/firstscreen.h"
#include "platform/draw/canvas.h"
#include "platform/draw/font.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Finalscreen);

std::string Finalscreen::text() {
    return "THANKS FOR \r\n\r\nPLAYING, \r\n\r\n\r\n\r\nFEEDBACK \r\n\r\nIS APPRECIATED";
}

void Finalscreen::draw() const {
    if (const Fonts* f = gameFonts(*g))
        g->canvas().drawText(f->GFONT, 100, 100, text(), HAlign::Center, VAlign::Middle, kFrontTextColour);
}

}  // namespace wp
