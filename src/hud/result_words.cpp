#include "hud/result_words.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "core/controller.h"
#include "hud/hud.h"
#include "platform/draw/font.h"
#include "platform/sprite_generators.h"

namespace wp {

namespace {

// The lettering: bold capitals on a 7 × 9 grid (I and T narrower), drawn two units to a cell so
// the words read from across the room.
const std::map<char, std::vector<const char*>>& glyphs() {
    static const std::map<char, std::vector<const char*>> g = {
        {'A',
         {"..XXX..", ".XXXXX.", "XX...XX", "XX...XX", "XXXXXXX", "XXXXXXX", "XX...XX", "XX...XX", "XX...XX"}},
        {'B',
         {"XXXXXX.", "XXXXXXX", "XX...XX", "XXXXXX.", "XXXXXX.", "XX...XX", "XX...XX", "XXXXXXX", "XXXXXX."}},
        {'D',
         {"XXXXX..", "XXXXXX.", "XX..XXX", "XX...XX", "XX...XX", "XX...XX", "XX..XXX", "XXXXXX.", "XXXXX.."}},
        {'E',
         {"XXXXXXX", "XXXXXXX", "XX.....", "XXXXXX.", "XXXXXX.", "XX.....", "XX.....", "XXXXXXX", "XXXXXXX"}},
        {'G',
         {".XXXXX.", "XXXXXXX", "XX.....", "XX.....", "XX.XXXX", "XX.XXXX", "XX...XX", "XXXXXXX", ".XXXXX."}},
        {'H',
         {"XX...XX", "XX...XX", "XX...XX", "XXXXXXX", "XXXXXXX", "XX...XX", "XX...XX", "XX...XX", "XX...XX"}},
        {'I', {"XXXXXX", "XXXXXX", "..XX..", "..XX..", "..XX..", "..XX..", "..XX..", "XXXXXX", "XXXXXX"}},
        {'L',
         {"XX.....", "XX.....", "XX.....", "XX.....", "XX.....", "XX.....", "XX.....", "XXXXXXX", "XXXXXXX"}},
        {'N',
         {"XX...XX", "XXX..XX", "XXXX.XX", "XXXXXXX", "XX.XXXX", "XX..XXX", "XX...XX", "XX...XX", "XX...XX"}},
        {'O',
         {".XXXXX.", "XXXXXXX", "XX...XX", "XX...XX", "XX...XX", "XX...XX", "XX...XX", "XXXXXXX", ".XXXXX."}},
        {'P',
         {"XXXXXX.", "XXXXXXX", "XX...XX", "XX...XX", "XXXXXXX", "XXXXXX.", "XX.....", "XX.....", "XX....."}},
        {'R',
         {"XXXXXX.", "XXXXXXX", "XX...XX", "XX...XX", "XXXXXX.", "XXXXX..", "XX.XXX.", "XX..XXX", "XX...XX"}},
        {'T', {"XXXXXX", "XXXXXX", "..XX..", "..XX..", "..XX..", "..XX..", "..XX..", "..XX..", "..XX.."}},
        {'U',
         {"XX...XX", "XX...XX", "XX...XX", "XX...XX", "XX...XX", "XX...XX", "XX...XX", "XXXXXXX", ".XXXXX."}},
        {'Y',
         {"XX...XX", "XX...XX", "XXX.XXX", ".XXXXX.", "..XXX..", "..XXX..", "..XXX..", "..XXX..", "..XXX.."}},
        {'!', {"XX", "XX", "XX", "XX", "XX", "XX", "..", "XX", "XX"}},
    };
    return g;
}

constexpr int kCell = 2;  // units per glyph cell
constexpr int kGlyphRows = 9;
constexpr int kLetterGap = 2;  // units between letters
constexpr int kSpace = 6;      // a blank's advance
constexpr int kLineGap = 3;    // between the lines of a two-line word
constexpr int kDepth = 2;      // the letters' extruded edge below them
constexpr int kMargin = 3;     // room around the word for the sparkles
constexpr int kLineHeight = kGlyphRows * kCell;

// The word sprites by result (hole in one first) and zone.
const SpriteName* const kWordSprites[kResultsPerZone][kZoneCount] = {
    {&"spr_holeinone1"_sprite, &"spr_holeinone2"_sprite, &"spr_holeinone3"_sprite, &"spr_holeinone4"_sprite},
    {&"spr_eagle1"_sprite, &"spr_eagle2"_sprite, &"spr_eagle3"_sprite, &"spr_eagle4"_sprite},
    {&"spr_birdie1"_sprite, &"spr_birdie2"_sprite, &"spr_birdie3"_sprite, &"spr_birdie4"_sprite},
    {&"spr_par1"_sprite, &"spr_par2"_sprite, &"spr_par3"_sprite, &"spr_par4"_sprite},
    {&"spr_bogey1"_sprite, &"spr_bogey2"_sprite, &"spr_bogey3"_sprite, &"spr_bogey4"_sprite},
    {&"spr_doublebogey1"_sprite, &"spr_doublebogey2"_sprite, &"spr_doublebogey3"_sprite,
     &"spr_doublebogey4"_sprite},
    {&"spr_triplebogey1"_sprite, &"spr_triplebogey2"_sprite, &"spr_triplebogey3"_sprite,
     &"spr_triplebogey4"_sprite},
};
const char* const kTexts[] = {"",    "HOLE IN#ONE!", "EAGLE!",       "BIRDIE!",
                              "PAR", "BOGEY",        "DOUBLE#BOGEY", "TRIPLE#BOGEY"};

// Measures a line with the same steps the drawing loop takes with its pen, so the two must change
// together. PAR is three letters of 14 units and two gaps of 2, which makes 46.
int lineUnits(std::string_view line) {
    int w = 0;
    bool first = true;
    for (char ch : line) {
        if (!first) w += kLetterGap;
        first = false;
        auto it = glyphs().find(ch);
        // The gap before a blank has been added already, so only the remaining 4 of its 6 units
        // are added here.
        w += it == glyphs().end() ? kSpace - kLetterGap : int(std::string_view(it->second[0]).size()) * kCell;
    }
    return w;
}

// A pixel grid of one byte a pixel.
struct Grid {
    int w, h;
    std::vector<std::uint8_t> v;
    Grid(int width, int height) : w(width), h(height), v(std::size_t(width) * height, 0) {}
    std::uint8_t at(int x, int y) const {
        return x >= 0 && y >= 0 && x < w && y < h ? v[std::size_t(y) * w + x] : 0;
    }
    void set(int x, int y, std::uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) v[std::size_t(y) * w + x] = c;
    }
};

// Layer codes of a word picture.
enum : std::uint8_t { kNone, kOutline, kEdge, kTop, kBottom };

bool underPar(HoleResult r) {
    return r == HoleResult::HoleInOne || r == HoleResult::TwoUnder || r == HoleResult::OneUnder;
}

// A four-pointed sparkle of radius 1 or 2, outlined, in the zone's white with a lite heart.
void sparkle(Image& img, int cx, int cy, int size, const Palette& pal) {
    if (size <= 0) return;
    auto put = [&](int x, int y, Rgba c) {
        if (img.inside(x, y)) img.at(x, y) = c;
    };
    std::vector<std::pair<int, int>> star;
    for (int k = -size; k <= size; ++k) {
        star.push_back({cx + k, cy});
        star.push_back({cx, cy + k});
    }
    for (auto [x, y] : star)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (img.inside(x + dx, y + dy) && alphaOf(img.at(x + dx, y + dy)) == 0)
                    put(x + dx, y + dy, pal.black);
    for (auto [x, y] : star) put(x, y, pal.white);
    if (size == 2) put(cx, cy, pal.lite);
}

}  // namespace

const char* resultWordText(HoleResult r) { return kTexts[int(r)]; }

const SpriteName* resultWordSprite(HoleResult r, int zone) {
    // The checks keep both indexes inside the table: the result loses one for the absent row of
    // None, and zones count from 1.
    if (r == HoleResult::None || zone < 1 || zone > kZoneCount) return nullptr;
    return kWordSprites[int(r) - 1][zone - 1];
}

const SpriteName* resultWordSprite(int code) {
    return resultWordSprite(resultOfCode(code), zoneOfCode(code));
}

Sprite makeResultWord(HoleResult r, int zone) {
    const Palette& pal = zonePalette(zone);
    std::vector<std::string_view> lines;
    forEachLine(resultWordText(r), [&](std::string_view l) { lines.push_back(l); });
    int textW = 0;
    for (auto l : lines) textW = std::max(textW, lineUnits(l));
    int textH = int(lines.size()) * kLineHeight + (int(lines.size()) - 1) * kLineGap + kDepth;
    int pad = kMargin + 1;
    Grid grid(textW + 2 * pad, textH + 2 * pad);

    // The letters: the upper half of each stroke in white, the lower in lite.
    for (std::size_t n = 0; n < lines.size(); ++n) {
        int top = pad + int(n) * (kLineHeight + kLineGap);
        int pen = pad + (textW - lineUnits(lines[n])) / 2;
        bool first = true;
        for (char ch : lines[n]) {
            if (!first) pen += kLetterGap;
            first = false;
            auto it = glyphs().find(ch);
            if (it == glyphs().end()) {
                pen += kSpace - kLetterGap;
                continue;
            }
            const auto& rows = it->second;
            int cols = int(std::string_view(rows[0]).size());
            for (int gy = 0; gy < kGlyphRows; ++gy)
                for (int gx = 0; gx < cols; ++gx) {
                    if (rows[std::size_t(gy)][gx] != 'X') continue;
                    for (int sy = 0; sy < kCell; ++sy)
                        for (int sx = 0; sx < kCell; ++sx) {
                            int ry = gy * kCell + sy;
                            grid.set(pen + gx * kCell + sx, top + ry, ry < kLineHeight / 2 ? kTop : kBottom);
                        }
                }
            pen += cols * kCell;
        }
    }
    // The extruded edge under the letters, then the outline around both.
    Grid shaped = grid;
    for (int y = 0; y < grid.h; ++y)
        for (int x = 0; x < grid.w; ++x)
            if (grid.at(x, y) == kNone)
                for (int d = 1; d <= kDepth; ++d)
                    if (grid.at(x, y - d) >= kTop) shaped.set(x, y, kEdge);
    Grid outlined = shaped;
    for (int y = 0; y < grid.h; ++y)
        for (int x = 0; x < grid.w; ++x) {
            if (shaped.at(x, y) != kNone) continue;
            for (int dy = -1; dy <= 1 && outlined.at(x, y) == kNone; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (shaped.at(x + dx, y + dy) != kNone) {
                        outlined.set(x, y, kOutline);
                        break;
                    }
        }

    // Where the sparkles twinkle: around the word's corners and over its top.
    struct Twinkle {
        int x, y, phase;
    };
    std::vector<Twinkle> twinkles;
    if (underPar(r)) {
        int l = pad - 1, rgt = grid.w - pad, t = pad - 1, b = grid.h - pad;
        twinkles = {{l, t + 3, 0}, {rgt, b - 4, 7}, {grid.w / 2 + textW / 5, t, 13}};
        if (r == HoleResult::HoleInOne) {
            twinkles.push_back({rgt - 2, t + 1, 8});
            twinkles.push_back({l + 3, b, 10});
            twinkles.push_back({grid.w / 2 - textW / 4, b, 16});
        }
    }

    Sprite s;
    s.name = *resultWordSprite(r, zone);
    // The origin is the play field's left edge: the word stands centred across the field.
    s.xorig = -(100 - grid.w / 2);
    s.yorig = grid.h / 2;
    for (int f = 0; f < kResultWordFrames; ++f) {
        Image img(grid.w, grid.h, 0);
        // Frame 0 is the word at rest (its shadow is drawn from it); a shine crosses the letters
        // diagonally in frames 1 to 10 and lights their lower halves.
        double band = f >= 1 && f <= 10 ? -grid.h + (grid.w + 2.0 * grid.h) * (f - 1) / 9.0 : -1e9;
        for (int y = 0; y < grid.h; ++y)
            for (int x = 0; x < grid.w; ++x) {
                std::uint8_t c = outlined.at(x, y);
                bool lit = std::abs(x + y - band) < 4;
                Rgba px = 0;
                switch (c) {
                    case kOutline:
                        px = pal.black;
                        break;
                    case kEdge:
                        px = lit ? pal.lite : pal.grey;
                        break;
                    case kTop:
                        px = pal.white;
                        break;
                    case kBottom:
                        px = lit ? pal.white : pal.lite;
                        break;
                    default:
                        break;
                }
                img.at(x, y) = px;
            }
        for (const Twinkle& t : twinkles) {
            static const int sizes[kResultWordFrames] = {0, 0, 1, 2, 2, 1, 0, 0, 0, 0,
                                                         0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            sparkle(img, t.x, t.y, sizes[(f + t.phase) % kResultWordFrames], pal);
        }
        s.frames.push_back(std::move(img));
    }
    return s;
}

namespace {

// The name table stands earlier in the same source, so it is initialised before this runs. The
// lambda copies result and zone because the loop's variables don't outlive the loop.
const bool registered = [] {
    for (int zone = 1; zone <= kZoneCount; ++zone)
        for (int r = int(HoleResult::HoleInOne); r <= int(HoleResult::ThreeOver); ++r) {
            HoleResult result = HoleResult(r);
            registerSpriteGenerator(*resultWordSprite(result, zone),
                                    [result, zone] { return makeResultWord(result, zone); });
        }
    return true;
}();

}  // namespace

}  // namespace wp
