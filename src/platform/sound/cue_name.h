#pragma once
#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/sound/mixer.h"

namespace wp {

namespace cue_name_detail {
template <char... Cs>
struct Declared;
inline std::set<std::string>& declared() {
    static std::set<std::string> names;
    return names;
}
// Numbers the literals 0, 1, 2 ... in the order they are first asked for.
inline int nextNumber() {
    static std::atomic<int> n{0};
    return n++;
}
}  // namespace cue_name_detail

// A sound cue that the code names. It is written as a literal, "putt"_cue, and that is the
// only way to make one: the literal declares the name. Each literal is a class template's static
// member with its own initialiser, so every one written anywhere in the program (in a function
// body, a table, code that never runs) is collected before main() starts, and start-up requires
// each from the assets: a cue missing from the sound files stops the game with its name at once
// instead of failing the first time it is played.
//
// A name is a constant: copies made by other static initialisers are always good, and its text
// is made on first use.
class CueName {
  public:
    const std::string& str() const { return text_(); }
    operator const std::string&() const { return text_(); }
    // The same literal, wherever it is written or copied.
    friend bool operator==(const CueName& a, const CueName& b) { return a.text_ == b.text_; }
    // A small number of its own, the same for every copy of the literal.
    int number() const { return number_(); }

  private:
    using Text = const std::string& (*)();
    using Number = int (*)();
    constexpr CueName(Text text, Number number) : text_(text), number_(number) {}
    Text text_;
    Number number_;
    template <char...>
    friend struct cue_name_detail::Declared;
};

namespace cue_name_detail {
template <char... Cs>
struct Declared {
    static const std::string& text() {
        static const std::string s{Cs...};
        return s;
    }
    static int number() {
        static const int n = nextNumber();
        return n;
    }
    static constexpr CueName name{&text, &number};
    static const bool collected;
};
template <char... Cs>
const bool Declared<Cs...>::collected = (declared().insert(std::string{Cs...}), true);
}  // namespace cue_name_detail

// The literal's characters come as a template pack, as for "..."_sprite.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
template <class C, C... Cs>
const CueName& operator""_cue() {
    static_cast<void>(&cue_name_detail::Declared<Cs...>::collected);
    return cue_name_detail::Declared<Cs...>::name;
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// Every cue named by a "..."_cue literal in the program, sorted.
inline std::vector<std::string> declaredCues() {
    const std::set<std::string>& s = cue_name_detail::declared();
    return {s.begin(), s.end()};
}

// The game code's side of the mixer: the same calls, by declared name only (the mixer itself,
// for tools and tests, takes any name).
// Each name is looked up in the mixer once and then found by the literal's number.
class Cues {
  public:
    explicit Cues(Mixer& m) : m_(m) {}
    void play(const CueName& cue, bool loop, int priority = 10) { m_.play(at(cue), loop, priority); }
    void stop(const CueName& cue) { m_.stop(at(cue)); }
    bool isPlaying(const CueName& cue) const { return m_.isPlaying(at(cue)); }
    void setGain(const CueName& cue, double gain, int ms) { m_.setGain(at(cue), gain, ms); }
    // Counts the gain calls that changed something (see Mixer::gainChanges).
    std::uint64_t gainChanges() const { return m_.gainChanges(); }

  private:
    int at(const CueName& cue) const {
        std::size_t n = std::size_t(cue.number());
        if (n < index_.size() && index_[n] >= 0) return index_[n];
        return look(cue);
    }
    // A literal's first use: found by name, then by its number.
    int look(const CueName& cue) const {
        std::size_t n = std::size_t(cue.number());
        if (n >= index_.size()) index_.resize(n + 1, -1);
        index_[n] = m_.cueIndex(cue.str());
        return index_[n];
    }
    Mixer& m_;
    mutable std::vector<int> index_;  // the mixer's cue by the literal's number; -1 until asked
};

}  // namespace wp
