#include "elements/switch.h"

#include <cmath>
#include <vector>

#include "core/controller.h"
#include "core/play_state.h"
#include "elements/piece_art.h"
#include "elements/zone4wall.h"
#include "platform/draw/canvas.h"
#include "platform/fields.h"
#include "platform/game.h"
#include "platform/sprite_generators.h"

namespace wp {

WP_REGISTER_KIND(Switch);

namespace {

constexpr double kPopped = 8;    // a struck or toggled block jumps up to this
constexpr double kSettled = 2;   // and settles here, its own height
constexpr double kSounding = 6;  // a block still popping up above this is silent when struck
constexpr double kSettle = 0.2;  // of the way left, every frame the camera rests
constexpr double kCameraRest = 5;
constexpr double kMuteFrames = 10;

constexpr int kBase = 2, kDarkTop = 3, kDarkBase = 5;

// ---------------------------------------------------------------- art

struct Size {
    const SpriteName& block;
    const SpriteName& companion;
    int w, h;
};
const Size kSizes[4] = {
    {"spr_switch"_sprite, "spr_switch2"_sprite, 20, 20},
    {"spr_switchS"_sprite, "spr_switchS2"_sprite, 10, 10},
    {"spr_switchM"_sprite, "spr_switchM2"_sprite, 40, 20},
    {"spr_switchL"_sprite, "spr_switchL2"_sprite, 60, 20},
};

struct TopLook {
    Rgba outline, face, light, shade, emblem;
};
// Version 0 in relic turquoise, version 1 in the zone's red; by day and in the dark.
constexpr TopLook kTops[2][2] = {
    {{rgba(0x0E, 0x4A, 0x52), rgba(0x2B, 0xA3, 0xA0), rgba(0x6E, 0xD6, 0xC6), rgba(0x1F, 0x7F, 0x80),
      rgba(0xFF, 0xF7, 0xC5)},
     {rgba(0xA8, 0x0D, 0x21), rgba(0xED, 0x40, 0x29), rgba(0xFF, 0x7A, 0x55), rgba(0xC4, 0x2A, 0x22),
      rgba(0xFF, 0xF7, 0xC5)}},
    {{rgba(0x06, 0x1E, 0x22), rgba(0x14, 0x5A, 0x5C), rgba(0x2B, 0x85, 0x80), rgba(0x0F, 0x44, 0x47),
      rgba(0x8F, 0xCF, 0xC0)},
     {rgba(0x3A, 0x05, 0x09), rgba(0x7A, 0x1A, 0x1F), rgba(0x9A, 0x3A, 0x30), rgba(0x5E, 0x11, 0x17),
      rgba(0xE0, 0xA0, 0x70)}},
};

// The top of a block: a bevelled face with its version's mark, a bar for 1 and a ring for 0.
Image top(int w, int h, int version, const TopLook& l) {
    Image img = art::blank(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            bool edge = i == 0 || j == 0 || i == w - 1 || j == h - 1;
            bool lit = i == 1 || j == 1, dim = i == w - 2 || j == h - 2;
            img.at(i, j) = edge ? l.outline : lit ? l.light : dim ? l.shade : l.face;
        }
    int eh = std::max(2, h / 2), ew = version == 1 ? 2 : std::max(2, eh * 3 / 5);
    int x0 = (w - ew) / 2, y0 = (h - eh) / 2;
    for (int j = 0; j < eh; ++j)
        for (int i = 0; i < ew; ++i) {
            bool ring = i == 0 || j == 0 || i == ew - 1 || j == eh - 1;
            if (version == 1 || ring) img.at(x0 + i, y0 + j) = l.emblem;
        }
    return img;
}

// The base under it: the block's side, seen below its top.
Image base(int w, int h, Rgba fill, Rgba outline) {
    Image img = art::blank(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            img.at(i, j) = i == 0 || j == 0 || i == w - 1 || j == h - 1 ? outline : fill;
    return img;
}

Sprite companionArt(const Size& s) {
    std::vector<Image> f;
    f.push_back(top(s.w, s.h, 0, kTops[0][0]));
    f.push_back(top(s.w, s.h, 1, kTops[0][1]));
    f.push_back(base(s.w, s.h, rgba(0x7A, 0x0A, 0x18), rgba(0x4A, 0x05, 0x10)));
    f.push_back(top(s.w, s.h, 0, kTops[1][0]));
    f.push_back(top(s.w, s.h, 1, kTops[1][1]));
    f.push_back(base(s.w, s.h, rgba(0x2A, 0x0A, 0x0F), rgba(0x17, 0x05, 0x0D)));
    return art::sprite(s.companion, s.w / 2, s.h / 2, std::move(f));
}

const bool generators = [] {
    for (const Size& s : kSizes) {
        registerSpriteGenerator(s.block, [s] {
            std::vector<Image> f{top(s.w, s.h, 1, kTops[0][1])};
            return art::sprite(s.block, s.w / 2, s.h / 2, std::move(f));
        });
        registerSpriteGenerator(s.companion, [s] { return companionArt(s); });
    }
    return true;
}();

bool cameraAtRest(const Game& g) {
    const Controller* c = controllerOf(g);
    return !c || std::abs(c->vx) <= kCameraRest;
}

}  // namespace

void Switch::create() {
    sprite = &g->sprite("spr_switch"_sprite);
    frame_speed = 0;
}

void Switch::roomStart() {
    Walls::roomStart();
    takePlace();
}

void Switch::step() {
    Game& game = *g;
    bool notReady = ballSeenNotReady(game, pausedBefore_);
    const Zone4wall* zw = zoneWall(game);
    if (zw && zw->start == 1 && !gamePaused(game)) {
        if (notReady) hang = 1;
        if (hang == 1 && ballReady(game)) {
            on = 1 - on;
            w = kPopped;
            hang = 0;
        }
    }
    takePlace();
}

const Sprite& Switch::companion() const {
    for (const Size& s : kSizes)
        if (sprite == &g->sprite(s.block)) return g->sprite(s.companion);
    return g->sprite(kSizes[0].companion);
}

void Switch::drawLayers(int baseFrame, int topFrame, double width) const {
    const Sprite& art = companion();
    Canvas& c = g->canvas();
    double stretch = width / 2;
    c.drawSprite(art, baseFrame, x, y + 1 + drawy, 1, stretch, rotation);
    c.drawSprite(art, topFrame, x, y - 1 + drawy, 1, stretch, rotation);
}

void Switch::lateStep() {
    drawnW = w;
    if (cameraAtRest(*g)) w += (kSettled - w) * kSettle;
}

void Switch::draw() const {
    if (on == 0) drawLayers(kBase, int(version), drawnW);
}

void Switch::drawDarkLook() const {
    if (on == 0) drawLayers(kDarkBase, kDarkTop + int(version), w);
}

// A restart comes while the ball is not ready (rolling, or held after its last stroke), so the
// blocks' `hang` is set: each block takes the other phase's place here and toggles back into the
// first phase's as soon as the ball is ready again, together with the zone wall.
void Switch::holeRestart() {
    on = version == 0 ? 0 : 1;
    takePlace();
}

void Switch::fields(FieldVisitor& v) {
    Walls::fields(v);
    v.field("version", version);
    v.field("on", on);
    v.field("hang", hang);
    v.field("w", w);
    v.field("drawy", drawy);
}

void strikeSwitch(Switch* s, double& switchmute) {
    if (!s || s->on != 0) return;
    if (s->w < kSounding && switchmute == 0) {
        s->g->cues().play("switchbounce"_cue, false, 10);
        switchmute = kMuteFrames;
    }
    s->w = kPopped;
}

}  // namespace wp
