#include "effects/thunder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/ball.h"
#include "platform/draw/canvas.h"
#include "platform/fields.h"
#include "platform/game.h"
#include "platform/rng.h"
#include "platform/sprite_generators.h"

namespace wp {

WP_REGISTER_KIND(Thunder);

namespace {

constexpr int kFps = 60;
constexpr double kFlashStep = 0.2;
constexpr double kCover = 1.5;  // the picture spans this much of the GUI each way
constexpr double kOpacity = 0.5;
constexpr double kThunderLayer = -2000000;  // over the GUI

int frames(double seconds) { return int(std::lround(seconds * kFps)); }

bool trophyShown(const Game& g) {
    const Ball* b = g.first<Ball>();
    return b && b->trophychange == 1;
}

const SpriteName& pictureName(int k) {
    switch (k) {
        case 1:
            return "spr_lightning2"_sprite;
        case 2:
            return "spr_lightning3"_sprite;
        default:
            return "spr_lightning1"_sprite;
    }
}

// ---------------------------------------------------------------- the lightning pictures

// Small, scaled up over the screen: the bolt reads as chunky pixel art like the rest of the game.
constexpr int kW = 100, kH = 190;

// How bright each frame of a flash is: a first stroke, and the flickers of its return strokes.
constexpr std::array<std::array<double, kLightningFrames>, kLightningPictures> kGlow = {{
    {0, 1, .85, .35, .15, .95, .7, .45, .3, .2, .14, .1, .07, .05, .035, .025, .015, .01, 0, 0, 0},
    {0, .9, 1, .8, .55, .4, .3, .22, .16, .12, .09, .07, .05, .04, .03, .02, .015, .01, .005, 0, 0},
    {0, .7, .2, 1, .3, .9, .5, .35, .25, .18, .12, .08, .06, .04, .03, .02, .01, 0, 0, 0, 0},
}};

struct Bolt {
    std::vector<int> core;  // pixel indices of the channel
};

void line(std::vector<int>& px, int x0, int y0, int x1, int y1) {
    int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i) {
        int x = x0 + (n ? (x1 - x0) * i / n : 0), y = y0 + (n ? (y1 - y0) * i / n : 0);
        if (x >= 0 && x < kW && y >= 0 && y < kH) px.push_back(y * kW + x);
    }
}

// A jagged channel from the top of the sky, forking as it comes down.
// The main channel keeps near the column it started in; its forks drift off to one side.
void fork(Rng& r, std::vector<int>& px, int x, int y, int bottom, int lean, bool branch) {
    const int home = x;
    while (y < bottom) {
        int pull = branch ? lean : (home - x) / 4;
        int nx = std::clamp(x + r.whole(-5, 5) + pull, kW / 5, kW - kW / 5), ny = y + r.whole(3, 8);
        line(px, x, y, nx, ny);
        if (!branch && r.whole(0, 5) == 0)
            fork(r, px, nx, ny, std::min(bottom, ny + r.whole(15, 35)), r.whole(0, 1) ? 3 : -3, true);
        x = nx;
        y = ny;
    }
}

Bolt bolt(int k) {
    Rng r(std::uint64_t(0x7A1B0 + 977 * k));
    Bolt b;
    // Inside the middle two thirds: the picture overhangs the screen by a quarter each side.
    constexpr int kStart[kLightningPictures] = {40, 62, 50};
    fork(r, b.core, kStart[k] + r.whole(-4, 4), 0, r.whole(kH / 2, 3 * kH / 4), 0, false);
    return b;
}

Rgba withAlpha(Rgba c, double a) {
    return (c & 0xFFFFFFu) | (Rgba(std::clamp(int(std::lround(a * 255)), 0, 255)) << 24);
}

Sprite lightning(int k) {
    const Bolt b = bolt(k);
    // The glow round the channel: 1 for the channel itself, falling off over a few units.
    std::vector<double> near(std::size_t(kW * kH), 0);
    std::vector<int> channel = b.core;
    for (int i : b.core)
        if (i % kW + 1 < kW) channel.push_back(i + 1);  // two units wide
    for (int i : channel)
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                int x = i % kW + dx, y = i / kW + dy;
                if (x < 0 || y < 0 || x >= kW || y >= kH) continue;
                double d = std::max(std::abs(dx), std::abs(dy));
                double& v = near[std::size_t(y * kW + x)];
                v = std::max(v, d == 0 ? 1.0 : d == 1 ? 0.6 : d == 2 ? 0.3 : 0.12);
            }
    constexpr Rgba kSky = 0xFFD9E2FFu, kHalo = 0xFFA9B8FFu, kChannel = 0xFFFFFFFFu;
    Sprite s;
    s.name = pictureName(k);
    s.xorig = kW / 2;
    s.yorig = kH / 2;
    for (int f = 0; f < kLightningFrames; ++f) {
        Image img(kW, kH, 0);
        double glow = kGlow[std::size_t(k)][std::size_t(f)];
        bool stroke = glow >= 0.3;  // the channel itself shows only while bright
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (glow <= 0) continue;
                // The sky lights up most toward the top, where the stroke is.
                double sky = glow * (0.15 + 0.35 * (1 - double(y) / kH));
                double n = stroke ? near[std::size_t(y * kW + x)] : 0;
                Rgba c = n >= 1 ? kChannel : n > 0 ? kHalo : kSky;
                double a = n >= 1 ? std::sqrt(glow) : std::max(sky, glow * n);
                img.at(x, y) = withAlpha(c, a);
            }
        s.frames.push_back(std::move(img));
    }
    return s;
}

const bool generators = [] {
    for (int k = 0; k < kLightningPictures; ++k)
        registerSpriteGenerator(pictureName(k), [k] { return lightning(k); });
    return true;
}();

}  // namespace

bool Thunder::frameIsBlank(const Sprite& s, int frame) const {
    auto key = std::make_pair(&s, frame);
    if (auto it = blank_.find(key); it != blank_.end()) return it->second;
    const Image& img = s.frame(frame);
    bool blank = std::all_of(img.px.begin(), img.px.end(), [](Rgba p) { return alphaOf(p) == 0; });
    blank_[key] = blank;
    return blank;
}

void Thunder::create() {
    Game& game = *g;
    depth = kThunderLayer;
    timers[0] = game.rng.whole(frames(3), frames(10));
    go = 0;
    f = 0;
    lng = game.rng.whole(0, kLightningPictures - 1);
}

void Thunder::timer(int n) {
    Game& game = *g;
    if (trophyShown(game)) return;
    if (n == 0) {
        go = 1;
        bool quick = game.rng.whole(1, 20) == 1;  // now and then a second strike follows at once
        timers[0] = quick ? game.rng.whole(frames(0.1), frames(2)) : game.rng.whole(frames(5), frames(40));
        // The thunder 1 to 20 frames after the flash: timer 1, armed here by timer 0, already
        // counts down in this frame.
        timers[1] = game.rng.whole(1, 20) + 1;
        lng = game.rng.whole(0, kLightningPictures - 1);
    } else if (n == 1) {
        static const CueName cues[3] = {"thunder1"_cue, "thunder2"_cue, "thunder3"_cue};
        game.cues().play(cues[game.rng.whole(0, 2)], false, 10);
    }
}

void Thunder::guiStep() {
    if (trophyShown(*g) || go != 1) return;
    // Counted in whole steps, so the last frame is reached exactly rather than skipped by
    // the sum's rounding.
    f = double(std::lround(f / kFlashStep) + 1) * kFlashStep;
    if (f > kLightningFrames - 1) {
        go = 0;
        f = 0;
    }
}

void Thunder::drawGui() const {
    Game& game = *g;
    if (trophyShown(game)) return;
    const Sprite* s = &game.sprite(pictureName(int(lng)));
    if (s->width() == 0) return;
    // Between flashes the picture's blank first frame would cost a screenful of blending.
    if (go == 0 && f == 0 && frameIsBlank(*s, 0)) return;
    double gw = game.gui.width, gh = game.gui.height;
    game.canvas().drawSprite(*s, f, gw / 2, gh / 2, kCover * gw / s->width(), kCover * gh / s->height(), 0,
                             kWhite, kOpacity);
}

void Thunder::fields(FieldVisitor& v) {
    Instance::fields(v);
    v.field("go", go);
    v.field("f", f);
    v.field("lng", lng);
}

}  // namespace wp
