#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/draw/sprite.h"

namespace wp {

// What a glyph-strip file adds to its sprite: which character each frame draws.
// Frames 0 … (last − first) are the characters first … last in code order; the
// frames after them are the extra glyphs, in file order.
struct GlyphStrip {
    unsigned char first = 0;
    unsigned char last = 0;
    int space = 0;       // advance of a blank when the strip is used proportionally
    int lineHeight = 0;  // distance between the tops of two lines
    std::vector<std::pair<unsigned char, int>> extras;  // character, frame
};

// One parsed art file: a sprite, and the glyph table when the file is a font strip.
struct ArtFile {
    Sprite sprite;
    std::optional<GlyphStrip> glyphs;
};

// Parses the text pixel-art format described in assets/README.md.
// Throws std::runtime_error("WHERE:LINE: reason") on malformed input.
ArtFile parseArt(const std::string& text, const std::string& where);
ArtFile loadArtFile(const std::string& path);

// Parses a colour as "#RRGGBB", "#RRGGBBAA" or "clear". Returns false if it is none of those.
bool parseColour(const std::string& s, Rgba& out);

}  // namespace wp
