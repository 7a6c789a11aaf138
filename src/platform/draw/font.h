#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/draw/sprite.h"
#include "platform/draw/sprite_file.h"

namespace wp {

class SpriteBank;

// A sprite font: a glyph strip with the rule that turns a character into a frame.
struct Font {
    struct Glyph {
        int frame = -1;  // -1: nothing drawn, the pen moves by the font's space
        int left = 0;    // first column drawn (proportional fonts skip blank columns)
        int width = 0;   // columns the pen moves before the spacing
    };

    Sprite strip;
    std::array<Glyph, 256> glyphs{};
    int spacing = 0;     // extra pixels after every character but a line's last
    int space = 0;       // advance of a blank or of a character the strip cannot show
    int lineHeight = 0;  // distance between the tops of two lines
    bool proportional = false;

    const Glyph& glyph(char c) const { return glyphs[(unsigned char)c]; }
    int height() const { return strip.height(); }
};

// Builds a font from a strip: each character from info.first to info.last draws its
// frame, the extra glyphs theirs; a fixed font advances by the cell width, a
// proportional one by each glyph's inked columns. Lower-case letters the strip has
// no frame for fall back to their capitals.
Font makeFont(const Sprite& strip, const GlyphStrip& info, bool proportional, int spacing);

struct Fonts {
    Font FONT;   // small strip from "0", fixed, no spacing
    Font BFONT;  // large strip from "-", fixed, 1 pixel between glyphs
    Font GFONT;  // small strip from "0", proportional, 1 pixel between glyphs
};

// The game's three fonts from the strips spr_font and spr_bfont. Throws when either
// is missing or starts at another character.
Fonts buildFonts(const SpriteBank& bank);

// Splits text into lines at "#", "\r\n" and "\n".
template <class Fn>
void forEachLine(std::string_view text, Fn fn) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size()) {
            fn(text.substr(start));
        } else if (text[i] == '#' || text[i] == '\n') {
            fn(text.substr(start, i - start));
            start = i + 1;
        } else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            fn(text.substr(start, i - start));
            start = i + 2;
            ++i;
        }
    }
}

// Width of one line (no line breaks), in unscaled pixels.
int lineWidth(const Font& f, std::string_view line);
// Width of the widest line and height of the block, in unscaled pixels.
int textWidth(const Font& f, const std::string& text);
int textHeight(const Font& f, const std::string& text);

}  // namespace wp
