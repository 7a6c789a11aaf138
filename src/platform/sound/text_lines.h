#pragma once
#include <string>
#include <vector>

namespace wp::synth {

// A sound data file split into lines of whitespace-separated words; a word starting with '#'
// starts a comment.
// Errors carry the file name and line number.
struct TextLine {
    int number = 0;
    std::vector<std::string> words;
};

class TextFile {
  public:
    // Reads and splits the file; throws std::runtime_error naming it when it cannot be read.
    explicit TextFile(const std::string& path);
    const std::string& path() const { return path_; }
    const std::vector<TextLine>& lines() const { return lines_; }

    [[noreturn]] void fail(const TextLine& line, const std::string& what) const;
    double number(const TextLine& line, std::size_t word) const;
    // A frequency given in Hz or as a note name ("A4", "C#5").
    double frequency(const TextLine& line, std::size_t word) const;
    void expectWords(const TextLine& line, std::size_t min, std::size_t max) const;

  private:
    std::string path_;
    std::vector<TextLine> lines_;
};

}  // namespace wp::synth
