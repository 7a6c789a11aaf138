/*
 * Turns glyph strips into fonts and measures text with them. buildFonts fetches two strips from
 * the bank, checks the character each starts at and hands them to makeFont, which fills a
 * 256-entry table with a frame, a first column and an advance per character. The measuring
 * functions read that table instead of pixels, and textWidth and textHeight both split lines
 * through forEachLine, so they agree on the breaks.
 */
#include "platform/draw/font.h"

#include <algorithm>
#include <stdexcept>

#include "platform/draw/sprite_bank.h"
#include "platform/draw/sprite_name.h"

namespace wp {

namespace {

// The inked columns of a frame: [left, right), or left == right when blank.
void inkedColumns(const Image& img, int& left, int& right) {
    left = img.w;
    right = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (alphaOf(img.at(x, y)) != 0) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
    // With no ink, left is still img.w and right still 0; both become 0 so that makeFont can test
    // for a blank by equality.
    if (right <= left) left = right = 0;
}

}  // namespace

Font makeFont(const Sprite& strip, const GlyphStrip& info, bool proportional, int spacing) {
    Font f;
    f.strip = strip;
    f.strip.findInk();  // the copy's own frames
    f.spacing = spacing;
    f.proportional = proportional;
    f.space = proportional ? info.space : strip.width();
    f.lineHeight = info.lineHeight > 0 ? info.lineHeight : strip.height();
    auto assign = [&](unsigned char c, int frame) {
        if (frame < 0 || frame >= strip.frameCount()) return;
        Font::Glyph g;
        g.frame = frame;
        if (proportional) {
            int l, r;
            inkedColumns(strip.frames[std::size_t(frame)], l, r);
            if (r == l) {
                g.frame = -1;
                g.width = f.space;
            } else {
                // Ink in columns 2 to 5 gives l = 2 and r = 6, so the glyph starts at column 2 and
                // advances 4.
                g.left = l;
                g.width = r - l;
            }
        } else {
            g.width = strip.width();
        }
        f.glyphs[c] = g;
    };
    for (int c = info.first; c <= info.last; ++c) assign((unsigned char)c, c - info.first);
    // Extras come after the range, so an extra for a character inside it replaces that entry.
    for (const auto& [c, frame] : info.extras) assign(c, frame);
    for (int c = 0; c < 256; ++c) {
        Font::Glyph& g = f.glyphs[std::size_t(c)];
        if (g.frame >= 0) continue;
        // Runs once strip and extras are in, so a capital supplied by either counts: 'a' (97)
        // copies entry 65, 'A'.
        if (c >= 'a' && c <= 'z' && f.glyphs[std::size_t(c - 32)].frame >= 0) {
            g = f.glyphs[std::size_t(c - 32)];
        } else if (g.width == 0) {
            g.width = f.space;
        }
    }
    return f;
}

Fonts buildFonts(const SpriteBank& bank) {
    auto strip = [&](const SpriteName& name, char first) -> std::pair<const Sprite*, const GlyphStrip*> {
        const Sprite& s = bank.get(name);
        const GlyphStrip* g = bank.glyphs(name);
        if (!g) throw std::runtime_error(name.str() + " is not a glyph strip");
        if (g->first != (unsigned char)first)
            throw std::runtime_error(name.str() + " must start at '" + first + "'");
        return {&s, g};
    };
    auto [small, smallInfo] = strip("spr_font"_sprite, '0');
    auto [large, largeInfo] = strip("spr_bfont"_sprite, '-');
    Fonts out;
    out.FONT = makeFont(*small, *smallInfo, false, 0);
    out.BFONT = makeFont(*large, *largeInfo, false, 1);
    out.GFONT = makeFont(*small, *smallInfo, true, 1);
    return out;
}

int lineWidth(const Font& f, std::string_view line) {
    if (line.empty()) return 0;
    int w = 0;
    for (char c : line) w += f.glyph(c).width + f.spacing;
    // Three glyphs of width 6 with spacing 1 add up to 21, less the last gap: 20.
    return w - f.spacing;
}

int textWidth(const Font& f, const std::string& text) {
    int w = 0;
    forEachLine(text, [&](std::string_view line) { w = std::max(w, lineWidth(f, line)); });
    return w;
}

// Empty text still counts as one line, so the result is then the glyph height.
int textHeight(const Font& f, const std::string& text) {
    int lines = 0;
    forEachLine(text, [&](std::string_view) { ++lines; });
    return (lines - 1) * f.lineHeight + f.height();
}

}  // namespace wp
