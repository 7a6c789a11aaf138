#include "core/controller.h"

#include <algorithm>
#include <cmath>

#include "core/play_state.h"
#include "platform/game.h"

namespace wp {

const Palette& zonePalette(int zone) {
    static const Palette pal[kZoneCount] = {
        {rgba(0xFF, 0xFF, 0x9B), rgba(0x78, 0xFF, 0x66), rgba(0x07, 0xB7, 0x41), rgba(0x03, 0x86, 0x72)},
        {rgba(0xE3, 0xFF, 0xE9), rgba(0x3D, 0xBD, 0xFF), rgba(0x41, 0x0B, 0x98), rgba(0x19, 0x0D, 0x73)},
        {rgba(0xF0, 0xFF, 0xE1), rgba(0x1B, 0xE2, 0xFF), rgba(0x28, 0x50, 0xFF), rgba(0x2A, 0x1C, 0xE3)},
        {rgba(0xFF, 0xF7, 0xC5), rgba(0xFF, 0xC7, 0x50), rgba(0xED, 0x40, 0x29), rgba(0xA8, 0x0D, 0x21)},
    };
    return pal[(zone >= 1 && zone <= kZoneCount ? zone : 1) - 1];
}

const Palette& nightPalette() {
    static const Palette pal{rgba(0xF0, 0xB7, 0x51), rgba(0xFF, 0xC7, 0x50), rgba(0x50, 0x16, 0x1A),
                             rgba(0x17, 0x05, 0x0D)};
    return pal;
}

ViewSize viewSizeFor(int windowW, int windowH) {
    ViewSize v;
    double ww = std::max(1, windowW), wh = std::max(1, windowH);
    v.k = wh >= ww ? ww / 200 : wh / 200;
    // Halves round up. The GUI width is taken from the height before it is made even.
    int h = int(std::floor(wh / v.k + 0.5));
    h = std::max(h, 350);
    v.guiWidth = 200 * wh / h;
    v.guiHeight = wh;
    if (h % 2 != 0) h += 1;
    v.h = h;
    return v;
}

bool isTallNotchScreen(int windowW, int windowH) { return windowW == 1125 && windowH == 2436; }

GuiMeasures guiMeasures(const Game& g) {
    GuiMeasures m;
    m.gw = g.gui.width;
    m.gh = g.gui.height;
    m.s = m.gw / 200;
    m.v = g.view.h;
    m.addx = (200 * m.s) / 2 - 100 * m.s;
    return m;
}

Controller* controllerOf(const Game& g) { return g.first<Controller>(); }

const Fonts* gameFonts(const Game& g) {
    Controller* c = controllerOf(g);
    return c ? c->fonts.get() : nullptr;
}

double* Controller::strokeEntry() {
    int room = g ? g->room() : -1;
    return hasTableSlot(room) ? &r[std::size_t(holeIndex(room))] : nullptr;
}

double Controller::strokes() const {
    int room = g ? g->room() : -1;
    return hasTableSlot(room) ? r[std::size_t(holeIndex(room))] : 0;
}

double Controller::par() const {
    int room = g ? g->room() : -1;
    return hasTableSlot(room) ? p[std::size_t(holeIndex(room))] : 0;
}

bool Controller::pyramidLifted() const { return wp::pyramidLifted(*g); }

}  // namespace wp
