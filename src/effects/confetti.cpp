#include "effects/confetti.h"

#include <cmath>
#include <numbers>

#include "core/course.h"
#include "core/rooms.h"
#include "core/shared_hole_rules.h"
#include "platform/draw/canvas.h"
#include "platform/fmath.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Confetti);

namespace {

double radians(double deg) { return deg * std::numbers::pi / 180; }

}  // namespace

double confettiSetFor(int room) {
    // Three frames a zone; Hole100, in no zone, has the first zone's.
    int zone = zoneOf(room);
    return zone > 0 ? 3 * (zone - 1) : 0;
}

void Confetti::create() {
    Rng& rng = g->rng;
    sprite = &g->sprite("spr_confetti"_sprite);
    frame_speed = 0;
    depth = -10000000;  // in front of everything
    frame = rng.whole(0, 2);
    addon = confettiSetFor(g->room());
    xcale = rng.real(1.2, 2);
    rotspeed = rng.real(4, 10) * (rng.whole(0, 1) ? 1 : -1);
    spd = rng.real(0, 14);
    // One scrap in five may fly any way; the rest start level or upward, since draw() subtracts
    // the sine from y.
    dir = rng.unit() < 0.2 ? rng.real(0, 360) : rng.real(0, 180);
    offset = rng.real(0, 360);
    time = rng.real(0, 1000);
    startroom = g->room();
}

void Confetti::lateStep() {
    Game& game = *g;
    Rng& rng = game.rng;
    int room = game.room();
    double gw = game.gui.width, gh = game.gui.height;
    spd *= 0.9;
    x += fm::cos(radians(dir)) * spd * std::sqrt(gw / gh);
    y -= fm::sin(radians(dir)) * spd * std::sqrt(gh / gw);
    time += 1;
    x += rng.real(0.8, 1.1) * fm::sin(radians(time + offset));
    double k = room != startroom ? 1.5 : 1;
    y += rng.real(0.4, 0.7) * xcale * xcale * k;
    if (drawnY() > game.view.y + game.view.h) {
        game.destroy(this);
        return;
    }
    rotation += rotspeed;
    // A piece falling on into another room takes that room's colours, where its map does not keep
    // them; a trophy's pieces always have the first zone's.
    if (!sharedHoleRules(game).confettiKeepsColours) addon = confettiSetFor(room);
    if (trophetti == 1) addon = 0;
}

// In the title room the view's top is not the hole's, so the pieces are shifted to stay on screen.
double Confetti::drawnY() const { return g->room() == kRoomTitlescreen ? y + g->view.h / 2.0 - 100 : y; }

void Confetti::draw() const {
    Game& game = *g;
    double drawY = drawnY();
    if (drawY > game.view.y + game.view.h) return;
    if (sprite)
        game.canvas().drawSprite(*sprite, frame + addon, x + game.view.x, drawY, xcale, xcale, rotation);
}

void Confetti::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("spd", spd);
    v.field("dir", dir);
    v.field("rotspeed", rotspeed);
    v.field("xcale", xcale);
    v.field("time", time);
    v.field("offset", offset);
    v.field("addon", addon);
    v.field("startroom", startroom);
    v.field("trophetti", trophetti);
}

}  // namespace wp
