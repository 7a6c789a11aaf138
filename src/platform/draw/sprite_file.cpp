#include "platform/draw/sprite_file.h"

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace wp {

namespace {

std::string trim(const std::string& s) {
    // Carriage returns count as blanks, so a file with CRLF line ends parses like one with LF:
    // loadArtFile() reads in binary and leaves them in.
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string t;
    while (in >> t) out.push_back(t);
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    std::size_t used = 0;
    try {
        // stoi stops at the first character that is no digit, so the length check below is what
        // rejects 12px: used is 2 and the size is 4. out has then been written although the result
        // is false.
        out = std::stoi(s, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == s.size();
}

// A frame as typed. Pixels are made only in finish(), once the size shared by the frames is known.
struct RawFrame {
    std::vector<std::string> rows;
    std::array<Rgba, 128> palette{};
    int glyph = -1;  // character code for glyph frames
    int line = 0;
};

class Parser {
  public:
    Parser(const std::string& where) : where_(where) {
        palette_.fill(0);
        known_.fill(false);
        // The dot is usable without a palette entry and starts as 0, the value parseColour() gives
        // for clear.
        known_['.'] = true;
    }

    [[noreturn]] void fail(int line, const std::string& why) const {
        throw std::runtime_error(where_ + ":" + std::to_string(line) + ": " + why);
    }

    ArtFile run(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        int line = 0;
        RawFrame* open = nullptr;  // the frame whose rows are being read
        while (std::getline(in, raw)) {
            ++line;
            std::string s = trim(raw);
            if (s.empty()) {
                // A blank line is what ends a frame. Without it a following keyword would be read
                // as another row of pixels.
                open = nullptr;
                continue;
            }
            // Tested before the open frame, so comments may stand between rows; this is why '#' is
            // refused as a palette letter below.
            if (s[0] == '#') continue;
            if (open) {
                for (char c : s)
                    if ((unsigned char)c >= 128 || !known_[(unsigned char)c])
                        fail(line, std::string("'") + c + "' is not in the palette");
                open->rows.push_back(s);
                continue;
            }
            std::vector<std::string> t = split(s);
            // A word starting with # ends the line, after a palette entry's colour.
            for (std::size_t i = t[0].size() == 1 ? 2 : 1; i < t.size(); ++i)
                if (t[i][0] == '#') {
                    // For 'a #FF0000 # red' the search starts at word 2, so the colour survives
                    // and the last two words go, leaving the two words that mark a palette entry.
                    t.resize(i);
                    break;
                }
            const std::string& k = t[0];
            if (k.size() == 1 && t.size() == 2) {
                Rgba c;
                if (!parseColour(t[1], c)) fail(line, "bad colour '" + t[1] + "'");
                unsigned char letter = (unsigned char)k[0];
                if (letter >= 128 || letter == '#') fail(line, "'" + k + "' cannot be a palette letter");
                // Changes the colour for frames opened later; those already read hold their own
                // copy.
                palette_[letter] = c;
                known_[letter] = true;
            } else if (k == "sprite" || k == "font") {
                if (t.size() != 2) fail(line, k + " needs a name");
                if (!name_.empty()) fail(line, "second name in one file");
                name_ = t[1];
                isFont_ = k == "font";
            } else if (k == "palette") {
                // Only a heading: the entries below it are recognised by their shape.
            } else if (k == "origin") {
                if (t.size() != 3 || !parseInt(t[1], xorig_) || !parseInt(t[2], yorig_))
                    fail(line, "origin needs two whole numbers");
            } else if (k == "frame") {
                if (t.size() == 1) {
                    open = newFrame(line);
                } else if (t.size() == 3 && t[1] == "like") {
                    int src;
                    // Checked before newFrame() adds one, so a frame can copy only those above it.
                    // With two frames read, N may be 0 or 1.
                    if (!parseInt(t[2], src) || src < 0 || src >= int(frames_.size()))
                        fail(line, "frame like: no frame " + t[2]);
                    RawFrame* f = newFrame(line);
                    // Only the rows are copied; the palette is the current one, so the same
                    // drawing can be repeated in other colours. open stays null, so no rows can
                    // follow.
                    f->rows = frames_[std::size_t(src)].rows;
                } else {
                    fail(line, "frame takes nothing or 'like N'");
                }
            } else if (k == "glyph") {
                if (t.size() != 2 || t[1].size() != 1) fail(line, "glyph needs one character");
                open = newFrame(line);
                open->glyph = (unsigned char)t[1][0];
            } else if (k == "first" || k == "last") {
                if (t.size() != 2 || t[1].size() != 1) fail(line, k + " needs one character");
                (k == "first" ? first_ : last_) = (unsigned char)t[1][0];
            } else if (k == "space" || k == "line") {
                int v;
                if (t.size() != 2 || !parseInt(t[1], v) || v < 0) fail(line, k + " needs a whole number");
                (k == "space" ? space_ : lineHeight_) = v;
            } else {
                fail(line, "unknown line '" + s + "'");
            }
        }
        return finish(line);
    }

  private:
    RawFrame* newFrame(int line) {
        frames_.emplace_back();
        frames_.back().line = line;
        frames_.back().palette = palette_;  // a frame keeps the colours in force where it opens
        return &frames_.back();
    }

    // Needs rows already checked by run() and finish() as h strings of w letters below 128, since
    // nothing is range-checked here.
    Image build(RawFrame& f, int w, int h) {
        Image img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.at(x, y) = f.palette[(unsigned char)f.rows[y][x]];
        return img;
    }

    ArtFile finish(int lastLine) {
        if (name_.empty()) fail(lastLine, "no 'sprite NAME' or 'font NAME' line");
        if (frames_.empty()) fail(lastLine, "no frames");
        int w = -1, h = -1;
        for (RawFrame& f : frames_) {
            if (f.rows.empty()) fail(f.line, "frame has no rows");
            for (const std::string& r : f.rows)
                if (int(r.size()) != int(f.rows[0].size())) fail(f.line, "rows of unequal length");
            if (w < 0) {
                w = int(f.rows[0].size());
                h = int(f.rows.size());
            } else if (int(f.rows[0].size()) != w || int(f.rows.size()) != h) {
                fail(f.line, "frame is " + std::to_string(f.rows[0].size()) + "x" +
                                 std::to_string(f.rows.size()) + ", the first is " + std::to_string(w) + "x" +
                                 std::to_string(h));
            }
        }
        ArtFile out;
        out.sprite.name = name_;
        out.sprite.xorig = xorig_;
        out.sprite.yorig = yorig_;
        if (!isFont_) {
            for (RawFrame& f : frames_) {
                if (f.glyph >= 0) fail(f.line, "glyph in a sprite file");
                out.sprite.frames.push_back(build(f, w, h));
            }
            return out;
        }
        if (first_ < 0 || last_ < first_) fail(lastLine, "font needs 'first C' and 'last C'");
        GlyphStrip g;
        g.first = (unsigned char)first_;
        g.last = (unsigned char)last_;
        // -1 means the file gave no value, so the size of a glyph cell stands in; an explicit 0 is
        // kept.
        g.space = space_ < 0 ? w : space_;
        g.lineHeight = lineHeight_ < 0 ? h : lineHeight_;
        // Pointers into frames_ stay good here because no frame is added once reading is over.
        std::map<int, RawFrame*> byCode;
        std::vector<RawFrame*> extras;
        for (RawFrame& f : frames_) {
            if (f.glyph < 0) fail(f.line, "plain frame in a font file");
            if (byCode.count(f.glyph)) fail(f.line, std::string("second glyph for '") + char(f.glyph) + "'");
            byCode[f.glyph] = &f;
            if (f.glyph < first_ || f.glyph > last_) extras.push_back(&f);
        }
        for (int c = first_; c <= last_; ++c) {
            auto it = byCode.find(c);
            if (it == byCode.end()) fail(lastLine, std::string("strip has no glyph for '") + char(c) + "'");
            out.sprite.frames.push_back(build(*it->second, w, h));
        }
        for (RawFrame* f : extras) {
            // The size before the push is the frame's index: with first 0 and last 9, an extra ':'
            // becomes frame 10.
            g.extras.emplace_back((unsigned char)f->glyph, int(out.sprite.frames.size()));
            out.sprite.frames.push_back(build(*f, w, h));
        }
        out.glyphs = g;
        return out;
    }

    std::string where_;
    std::string name_;
    bool isFont_ = false;
    int xorig_ = 0, yorig_ = 0;
    int first_ = -1, last_ = -1, space_ = -1, lineHeight_ = -1;
    std::array<Rgba, 128> palette_;
    std::array<bool, 128> known_;
    std::vector<RawFrame> frames_;
};

}  // namespace

bool parseColour(const std::string& s, Rgba& out) {
    if (s == "clear") {
        out = 0;
        return true;
    }
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    // Alpha starts at 255, so the six-digit form comes out opaque.
    int v[4] = {0, 0, 0, 255};
    // Takes two digits per turn: '#FF8000' gives v = 255, 128, 0 in three turns, and nine
    // characters give a fourth turn for alpha.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        v[i / 2] = hi * 16 + lo;
    }
    out = rgba(v[0], v[1], v[2], v[3]);
    return true;
}

ArtFile parseArt(const std::string& text, const std::string& where) { return Parser(where).run(text); }

ArtFile loadArtFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return parseArt(ss.str(), path);
}

}  // namespace wp
