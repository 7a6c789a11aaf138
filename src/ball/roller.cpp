// What the ball and the clone ball share: their field list and the aim and shot both use.
#include "core/roller.h"

#include <cmath>

#include "core/ball.h"
#include "platform/fields.h"
#include "platform/fmath.h"
#include "platform/game.h"

namespace wp {

namespace {

void clampToReach(double ox, double oy, double& px, double& py) {
    double d = fm::hypot(px - ox, py - oy);
    if (!(d > 100)) return;
    double t = fm::atan2(py - oy, px - ox);
    px = std::round(ox + 100 * fm::cos(t));
    py = std::round(oy + 100 * fm::sin(t));
}

}  // namespace

void Roller::aimFromHere() {
    endx = endxx = startx = x;
    endy = endyy = starty = y;
}

void Roller::grabAim() {
    endx = x;
    endy = y;
    prevx = g->mouseX();
    prevy = g->mouseY();
}

void Roller::followDrag(bool inverse, double mx, double my) {
    double sign = inverse ? 1 : -1;
    endxx += sign * (mx - prevx);
    endyy += sign * (my - prevy);
    prevx = mx;
    prevy = my;
    endx += (endxx - endx) * 0.25;
    endy += (endyy - endy) * 0.25;
    clampToReach(x, y, endx, endy);
    clampToReach(x, y, endxx, endyy);
}

double Roller::shoot(double d) {
    double theta = fm::pointDirection(x, y, endx, endy);
    hspd = vspd = d / 13;
    h_dir = v_dir = theta;
    return theta;
}

void Roller::fields(FieldVisitor& v) {
    Piece::fields(v);
    v.field("hspd", hspd);
    v.field("vspd", vspd);
    v.field("h_dir", h_dir);
    v.field("v_dir", v_dir);
    v.field("mdecay", mdecay);
    v.field("vector_x", vector_x);
    v.field("vector_y", vector_y);
    ownFields(v, Place::AfterMotion);
    auto start = [&] {
        v.field("startx", startx);
        v.field("starty", starty);
    };
    v.field("pressedit", pressedit);
    if (listing_.startBeforePoints) start();
    v.field("endx", endx);
    v.field("endy", endy);
    v.field("endxx", endxx);
    v.field("endyy", endyy);
    v.field("prevx", prevx);
    v.field("prevy", prevy);
    if (!listing_.startBeforePoints) start();
    v.field("locked", locked);
    auto cursor = [&] { v.field("csub", csub); };
    if (listing_.cursorWithAim) cursor();
    ownFields(v, Place::AfterAim);
    v.field("pitchmp", pitchmp);
    ownFields(v, Place::AfterBounceCue);
    v.field("keysound", keysound);
    v.field("switchmute", switchmute);
    ownFields(v, Place::AfterCounters);
    v.field("ppp", ppp);
    ownFields(v, Place::AfterPlate);
    if (!listing_.cursorWithAim) cursor();
    ownFields(v, Place::Last);
}

}  // namespace wp
