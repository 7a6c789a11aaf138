#include "elements/hole.h"

#include <algorithm>
#include <cmath>

#include "core/ball.h"
#include "core/course.h"
#include "elements/darkness.h"
#include "elements/hole_rules.h"
#include "elements/shadow.h"
#include "platform/draw/canvas.h"
#include "platform/draw/sprite.h"
#include "platform/fmath.h"
#include "platform/game.h"

namespace wp {

WP_REGISTER_KIND(Hole);

namespace {

// The ball is near the cup in the dark when its box, 3 units further off, is within reach.
bool ballNear(const Game& g, const Hole& cup, double reach) {
    const Ball* b = g.first<Ball>();
    return b && Game::boxGap(*b, cup) + 3 < reach;
}

// The flag stands within the course: near the course's top edge its pole is shorter, so the
// cloth never rises above the edge.
void drawFlag(Canvas& c, const Sprite& s, double frame, double x, double y) {
    double rise = std::max(0.0, s.yorig - y);
    if (rise <= 0) {
        c.drawSprite(s, frame, x, y);
        return;
    }
    int cut = int(std::ceil(rise));
    const Image& f = s.frame(frame);
    if (cut >= f.h) return;
    c.drawSpritePart(s, frame, 0, 0, f.w, f.h - cut, x - s.xorig, y - s.yorig + cut);
}

}  // namespace

const SpriteName& flagSpriteFor(int r) {
    switch (zoneOf(r)) {
        case 2:
            return "spr_wavingflag2"_sprite;
        case 3:
            return "spr_wavingflag"_sprite;
        case 4:
            return "spr_wavingflag0"_sprite;
        default:
            return "spr_wavingflag1"_sprite;
    }
}

void Hole::create() {
    Game& game = *g;
    const HoleRules& rules = holeRules(game);
    x += rules.cupNudgeX;
    y += rules.cupNudgeY;
    sprite = &game.sprite(flagSpriteFor(game.room()));
    mask = &game.sprite("spr_cup"_sprite);
    frame_speed = 0;
    frame = 0;
    // Drawn among the things standing on the course by their height on screen; a ball in the cup
    // lies over its rim.
    depth = -y + 0.5;
    if (!game.exists<Shadow>()) game.create<Shadow>(x, y);
}

void Hole::lateStep() {
    drawnFii = fii;
    fii += 0.15;
    if (fii > 5) fii = 0;
}

void Hole::draw() const {
    Game& game = *g;
    Canvas& c = game.canvas();
    FlagLook look = holeRules(game).flag;
    if (look != FlagLook::None) {
        int zone = zoneOf(game.room());
        c.drawSprite(game.sprite("spr_cup"_sprite), zone > 0 ? zone - 1 : 0, x, y);
        double a = darknessFlicker(game);
        const Sprite& dim = game.sprite("spr_wavingflag00"_sprite);
        if (look == FlagLook::Day) {
            if (sprite) drawFlag(c, *sprite, drawnFii, x, y);
        } else if (look == FlagLook::DarkNear) {
            if (ballNear(game, *this, 27 + 3 * fm::sin(a))) drawFlag(c, dim, drawnFii, x, y);
        } else {
            drawFlag(c, dim, drawnFii, x, y);
            if (sprite && ballNear(game, *this, 17 + 3 * fm::sin(a))) drawFlag(c, *sprite, drawnFii, x, y);
        }
    }
}

void Hole::drawDarkLook(int picture) const {
    // Counted on past five frames for each of the zone's eight holes before its first dark
    // picture; the frames wrap, so every dark hole waves the same flag.
    constexpr int kFramesPerHole = 5, kHolesBeforeDark = 8;
    const double flagFrame = fii + kFramesPerHole * (picture + kHolesBeforeDark);
    g->canvas().drawSprite(g->sprite("spr_c4s2"_sprite), flagFrame, x, y);
}

void Hole::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("fii", fii);
}

}  // namespace wp
