// The maker's animated logo of the intro, spr_kelvarointro: a putt into a cup, a flag, then the
// name KELVARO with a golf ball for its O. 270 frames; the intro shows frame introd + 290 and holds
// the last. Key moments match the intro's cues: the hit at frame 75, the bounce at 95, the drop at
// 115, the name at 180.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/fmath.h"
#include "platform/sprite_generators.h"

namespace wp {

namespace {

constexpr int kW = 128, kH = 72, kFrames = 270;
constexpr double kPi = 3.14159265358979323846;
enum : std::uint8_t { Clear = 0, White = 1, Lite = 2, Black = 3 };
constexpr Rgba kColour[4] = {0, rgba(0xFF, 0xFF, 0x9B), rgba(0x78, 0xFF, 0x66), rgba(0x03, 0x86, 0x72)};

// One drawing layer; it keeps the box of what has been drawn so that outlining and shadows only
// visit that (the logo is made at start-up, all 270 frames at once).
struct Layer {
    std::vector<std::uint8_t> p = std::vector<std::uint8_t>(std::size_t(kW) * kH, Clear);
    int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
    std::uint8_t get(int x, int y) const {
        return x < 0 || y < 0 || x >= kW || y >= kH ? std::uint8_t(Clear) : p[std::size_t(y) * kW + x];
    }
    void set(int x, int y, std::uint8_t c) {
        if (x < 0 || y < 0 || x >= kW || y >= kH) return;
        p[std::size_t(y) * kW + x] = c;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    void rect(int x0, int y0, int x1, int y1, std::uint8_t c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set(x, y, c);
    }
    void ellipse(double cx, double cy, double rx, double ry, std::uint8_t c) {
        for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
            for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
                double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1) set(x, y, c);
            }
    }
    void line(double x0, double y0, double x1, double y1, std::uint8_t c) {
        int n = int(std::max(std::abs(x1 - x0), std::abs(y1 - y0)) * 2) + 1;
        for (int i = 0; i <= n; ++i) {
            double t = double(i) / n;
            set(int(std::floor(x0 + (x1 - x0) * t)), int(std::floor(y0 + (y1 - y0) * t)), c);
        }
    }
    // A glyph of 2-unit strokes, squashed toward its baseline by sy.
    void glyph(const char* const* rows, int x, int baseline, double sy, std::uint8_t face,
               std::uint8_t shade) {
        const int h = 20;
        int drawn = int(std::lround(h * sy));
        for (int j = 0; j < drawn; ++j) {
            int src = std::min(h - 1, int((j + 0.5) * h / drawn));
            const char* row = rows[src / 2];
            for (int i = 0; row[i]; ++i)
                if (row[i] == 'X') {
                    std::uint8_t c = src >= 14 ? shade : face;
                    set(x + 2 * i, baseline - drawn + j, c);
                    set(x + 2 * i + 1, baseline - drawn + j, c);
                }
        }
    }
    void outline(std::uint8_t c) {
        Layer o = *this;
        for (int y = y0 - 1; y <= y1 + 1; ++y)
            for (int x = x0 - 1; x <= x1 + 1; ++x) {
                if (get(x, y) != Clear) continue;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (get(x + dx, y + dy) != Clear) o.set(x, y, c);
            }
        *this = o;
    }
    void shadow(int depth, std::uint8_t c) {
        Layer o = *this;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (get(x, y) != Clear)
                    for (int k = 1; k <= depth; ++k)
                        if (o.get(x, y + k) == Clear) o.set(x, y + k, c);
        *this = o;
    }
    void over(const Layer& l) {
        for (int y = l.y0; y <= l.y1; ++y)
            for (int x = l.x0; x <= l.x1; ++x)
                if (std::uint8_t c = l.get(x, y); c != Clear) set(x, y, c);
    }
};

const char* const kK[] = {"XX...XX", "XX..XXX", "XX.XXX.", "XXXXX..", "XXXX...",
                          "XXXX...", "XXXXX..", "XX.XXX.", "XX..XXX", "XX...XX"};
const char* const kE[] = {"XXXXXXX", "XXXXXXX", "XX.....", "XX.....", "XXXXXX.",
                          "XXXXXX.", "XX.....", "XX.....", "XXXXXXX", "XXXXXXX"};
const char* const kL[] = {"XX.....", "XX.....", "XX.....", "XX.....", "XX.....",
                          "XX.....", "XX.....", "XX.....", "XXXXXXX", "XXXXXXX"};
const char* const kV[] = {"XX...XX", "XX...XX", "XX...XX", "XX...XX", "XX...XX",
                          ".XX.XX.", ".XX.XX.", "..XXX..", "..XXX..", "...X..."};
const char* const kA[] = {".XXXXX.", "XXXXXXX", "XX...XX", "XX...XX", "XXXXXXX",
                          "XXXXXXX", "XX...XX", "XX...XX", "XX...XX", "XX...XX"};
const char* const kR[] = {"XXXXXX.", "XXXXXXX", "XX...XX", "XX...XX", "XXXXXXX",
                          "XXXXXX.", "XX.XXX.", "XX..XXX", "XX...XX", "XX...XX"};
const char* const* const kName[] = {kK, kE, kL, kV, kA, kR};

constexpr double kGround = 46;  // top of the green
constexpr double kCupX = 96;
constexpr double kBallR = 3.6;

double clamp01(double t) { return std::min(1.0, std::max(0.0, t)); }
double easeIn(double t) { return t * t; }

// The ball of the putt: where it is at frame f, and whether it is squashed on a bounce.
void ballAt(int f, double& bx, double& by, double& squash) {
    squash = 1;
    const double rest = kGround - kBallR;
    if (f < 75) {
        bx = 22, by = rest;
    } else if (f < 95) {
        double t = (f - 75) / 20.0;
        bx = 22 + 38 * t, by = rest - 26 * 4 * t * (1 - t);
    } else if (f < 109) {
        double t = (f - 95) / 14.0;
        bx = 60 + 26 * t, by = rest - 9 * 4 * t * (1 - t);
        if (f < 97) squash = 0.7;
    } else if (f < 115) {
        double t = (f - 109) / 6.0;
        bx = 86 + (kCupX - 86) * t, by = rest;
        if (f == 109) squash = 0.85;
    } else {
        bx = kCupX, by = rest + (f - 115) * 1.6;
    }
}

void drawBall(Layer& l, double cx, double cy, double squash) {
    l.ellipse(cx, cy + kBallR * (1 - squash), kBallR / std::sqrt(squash), kBallR * squash, White);
    // a dimple and the shade toward the lower right
    l.set(int(cx + 1), int(cy + 1), Lite);
    l.set(int(cx + 2), int(cy), Lite);
    l.set(int(cx - 1), int(cy - 1), Lite);
}

Image frameImage(int f) {
    Layer scene;
    // --- the green, the cup, the club, the ball, the flag (until they slide away)
    double drop = f < 150 ? 0 : easeIn(clamp01((f - 150) / 26.0)) * 48;
    if (f < 176) {
        Layer green;
        int gy = int(kGround + drop);
        green.rect(6, gy, 121, gy + 4, Lite);
        green.rect(10, gy + 1, 117, gy + 1, White);
        green.ellipse(kCupX, gy + 1, 6, 1.6, Black);
        green.outline(Black);
        green.shadow(3, Black);
        scene.over(green);

        Layer club;
        if (f < 96) {
            // The putter swings back, comes through the ball at 75 and follows through.
            double a;
            if (f < 30)
                a = 0;
            else if (f < 65)
                a = -0.55 * fm::sin(clamp01((f - 30) / 35.0) * kPi / 2);
            else if (f < 75)
                a = -0.55 + 0.62 * easeIn(clamp01((f - 65) / 10.0));
            else
                a = 0.07 + 0.6 * fm::sin(clamp01((f - 75) / 12.0) * kPi / 2);
            double px = 16, py = 6, len = 36;
            double hx = px + len * fm::sin(a), hy = py + len * fm::cos(a);
            club.line(px, py, hx, hy, White);
            club.line(px + 1, py, hx + 1, hy, White);
            club.rect(int(hx) - 3, int(hy) - 1, int(hx) + 1, int(hy) + 1, White);
            club.rect(int(px) - 1, int(py), int(px) + 2, int(py) + 5, Lite);  // grip
            club.outline(Black);
        }
        scene.over(club);

        Layer ball;
        double bx, by, sq;
        ballAt(f, bx, by, sq);
        if (f < 122) {
            drawBall(ball, bx, by + drop, sq);
            ball.outline(Black);
            // into the cup: nothing shows below the green's top
            if (f >= 115)
                for (int y = std::max(0, int(kGround + drop)); y < kH; ++y)
                    for (int x = 0; x < kW; ++x) ball.p[std::size_t(y) * kW + x] = Clear;
        }
        scene.over(ball);

        Layer fx;
        if (f >= 75 && f < 81) {  // the knock
            double r = 5 + (f - 75);
            for (int k = 0; k < 6; ++k) {
                double an = k * kPi / 3 + 0.3;
                fx.line(22 + r * fm::cos(an), kGround - kBallR + r * fm::sin(an) * 0.8,
                        22 + (r + 2) * fm::cos(an), kGround - kBallR + (r + 2) * fm::sin(an) * 0.8, White);
            }
        }
        if (f >= 95 && f < 103) {  // dust of the bounce
            int k = f - 95;
            fx.set(60 - 3 - k, int(kGround) - 1 - k / 3, Lite);
            fx.set(60 + 3 + k, int(kGround) - 1 - k / 3, Lite);
        }
        if (f >= 117 && f < 129) {  // the cup rings
            double r = 4 + (f - 117) * 1.2;
            for (int k = 0; k < 24; ++k) {
                double an = k * kPi / 12;
                fx.set(int(kCupX + r * fm::cos(an)), int(kGround + drop + 1 + r * 0.35 * fm::sin(an)), White);
            }
        }
        if (f >= 120) {  // the flag rises out of the cup and waves
            double up = 24 * fm::sin(clamp01((f - 120) / 20.0) * kPi / 2);
            int top = int(kGround + drop - up);
            fx.rect(int(kCupX), top, int(kCupX), int(kGround + drop), White);
            if (up > 8) {
                int wave = (f / 8) % 2;
                for (int j = 0; j < 7; ++j) {
                    int len = 9 - std::abs(j - 3) - (wave && j > 3 ? 1 : 0);
                    fx.rect(int(kCupX) + 1, top + j, int(kCupX) + len, top + j,
                            j == 1 || j == 2 ? White : Lite);
                }
            }
        }
        fx.outline(Black);
        scene.over(fx);
    }

    // --- the name: letters pop up one by one, the golf-ball O drops in, a green wipes under them
    if (f >= 180) {
        Layer name;
        const int baseline = 44, x0 = 9;
        for (int i = 0; i < 6; ++i) {
            int start = 180 + 3 * i;
            if (f < start) continue;
            int t = f - start;
            double sy = t == 0 ? 0.4 : t == 1 ? 0.9 : t == 2 ? 1.25 : t == 3 ? 1.12 : t == 4 ? 0.95 : 1;
            name.glyph(kName[i], x0 + 16 * i, baseline, sy, White, Lite);
        }
        if (f >= 198) {
            double t = (f - 198) / 8.0;
            double cy = t < 1 ? 8 + (baseline - 10 - 8) * easeIn(t) : baseline - 10;
            double sq = f >= 206 && f < 209 ? 0.8 : 1;
            double cx = x0 + 16 * 6 + 8;
            name.ellipse(cx, cy + 10 * (1 - sq), 9.5 / std::sqrt(sq), 9.5 * sq, White);
            // dimples and shade
            for (int k = 0; k < 5; ++k) name.set(int(cx - 4 + 2 * k), int(cy + (k % 2 ? 1 : -2)), Lite);
            name.ellipse(cx + 3, cy + 4, 4, 3, Lite);
            name.ellipse(cx + 1, cy + 2, 4, 3, White);
        }
        if (f >= 200) {
            int reach = int(6 + 116 * clamp01((f - 200) / 15.0));
            name.rect(6, baseline + 6, reach, baseline + 8, Lite);
            name.rect(10, baseline + 7, std::max(10, reach - 4), baseline + 7, White);
        }
        // a shine sweeps across the name
        if (f >= 225 && f < 246) {
            int band = 6 + (f - 225) * 7;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    int d = x + (y - baseline) / 2 - band;
                    if (d >= 0 && d < 4 && name.get(x, y) == Lite) name.set(x, y, White);
                }
        }
        name.outline(Black);
        name.shadow(3, Black);
        scene.over(name);
    }

    Image img(kW, kH);
    for (std::size_t i = 0; i < scene.p.size(); ++i) img.px[i] = kColour[scene.p[i]];
    return img;
}

Sprite makeKelvaroIntro() {
    Sprite s;
    s.name = "spr_kelvarointro";
    s.xorig = kW / 2;
    s.yorig = kH / 2;
    s.frames.reserve(kFrames);
    for (int f = 0; f < kFrames; ++f) s.frames.push_back(frameImage(f));
    return s;
}

// Registered by hand: WP_SPRITE_GENERATOR's parameter shadows Sprite::name in its expansion.
const bool registered = (registerSpriteGenerator("spr_kelvarointro", makeKelvaroIntro), true);

}  // namespace
}  // namespace wp
