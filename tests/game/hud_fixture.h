#pragma once
// Scenario helpers for the HUD and the pause menu: a hole room with a resting ball (and its pause
// object), the camera on the hole, and the pointer given in room units or from the view's top.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "named_fields.h"
#include "pause/pause.h"
#include "platform/draw/image.h"
#include "platform/ini.h"
#include "room_fixture.h"

namespace wp::test {

struct HudSetup {
    int room = kRoomFirstHole;
    bool pixels = false;
    bool pause = true;
    double ballX = 100, ballY = 150;
    int windowW = 400, windowH = 756;
    std::function<void(Game&)> extra = nullptr;  // more pieces, made before the ball
};

class HudRoom : public TestRoom {
  public:
    explicit HudRoom(const HudSetup& h = {}) : TestRoom(setupOf(h)) {
        c->a = 0;
        frame();
    }

    Pause* pause() const { return g->first<Pause>(); }
    double viewTop() const { return g->view.y; }

    // Puts the hole out of strokes: the last allowed stroke made and the ball at rest outside the
    // cup; the next frame brings up the panel.
    void spendStrokes() {
        strokes() = c->par() + 4;
        c->overlimit = 1;
    }
    // A tap: pressed in one frame, released in the next, at a room position.
    void tap(double x, double y) {
        d->press(x, y);
        frame();
        d->release(x, y);
        frame();
    }
    // The same with y measured from the view's top, as the pause menu's areas are.
    void tapOnScreen(double x, double yFromTop) { tap(x, viewTop() + yFromTop); }

  private:
    // Every hole room built alike.
    static GameSetup setupOf(const HudSetup& h) {
        GameSetup s;
        s.room = h.room;
        s.pixels = h.pixels;
        s.windowW = h.windowW;
        s.windowH = h.windowH;
        s.build = [h](Game& g, int r) {
            if (!hasTableSlot(r)) return;
            if (h.extra) h.extra(g);
            if (h.pause) g.create<Pause>(0, 0);
            g.create<Ball>(h.ballX, h.ballY);
        };
        return s;
    }
};

// How many pixels of a colour (its RGB, any alpha above 0) lie in the box x0..x1, y0..y1 (ends
// included, clipped to the image).
inline int countColour(const Image& img, Rgba colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(img.h - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(img.w - 1, x1); ++x) {
            Rgba p = img.at(x, y);
            n += alphaOf(p) > 0 && (p & 0xFFFFFFu) == (colour & 0xFFFFFFu) ? 1 : 0;
        }
    return n;
}
// Pixels drawn at all (alpha above 0) in a box.
inline int countInk(const Image& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(img.h - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(img.w - 1, x1); ++x)
            n += alphaOf(img.at(x, y)) > 0 ? 1 : 0;
    return n;
}

}  // namespace wp::test
