#include "platform/sound/text_lines.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/sound/synth.h"

namespace wp::synth {

TextFile::TextFile(const std::string& path) : path_(path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read sound file " + path);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        // '#' begins a comment only at the start of a word, so sharps ("F#4") stay notes.
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) {
                // Cuts the rest of the line; a line left without words is not stored, though it
                // still counts in the numbering. Stored lines therefore have a words[0], which the
                // messages below rely on.
                text.erase(i);
                break;
            }
        std::istringstream words(text);
        TextLine line;
        line.number = number;
        for (std::string w; words >> w;) line.words.push_back(w);
        if (!line.words.empty()) lines_.push_back(std::move(line));
    }
}

void TextFile::fail(const TextLine& line, const std::string& what) const {
    throw std::runtime_error(path_ + ":" + std::to_string(line.number) + ": " + what);
}

double TextFile::number(const TextLine& line, std::size_t word) const {
    if (word >= line.words.size()) fail(line, "'" + line.words[0] + "' needs more values");
    const std::string& w = line.words[word];
    char* end = nullptr;
    double v = std::strtod(w.c_str(), &end);
    // Rejects text with no leading number, trailing characters as in "12x", and the infinities and
    // NaN that strtod accepts.
    if (end == w.c_str() || *end != '\0' || !std::isfinite(v)) fail(line, "'" + w + "' is not a number");
    return v;
}

double TextFile::frequency(const TextLine& line, std::size_t word) const {
    // Note names are tried first; a missing word falls through to number(), which reports it.
    if (word < line.words.size()) {
        double hz;
        if (noteFrequency(line.words[word], hz)) return hz;
    }
    double hz = number(line, word);
    if (hz <= 0) fail(line, "frequency must be above 0");
    return hz;
}

void TextFile::expectWords(const TextLine& line, std::size_t min, std::size_t max) const {
    std::size_t n = line.words.size() - 1;
    if (n < min || n > max)
        fail(line, "'" + line.words[0] + "' takes " + std::to_string(min) +
                       (max != min ? " to " + std::to_string(max) : std::string()) + " values");
}

}  // namespace wp::synth
