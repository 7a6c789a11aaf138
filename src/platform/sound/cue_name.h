#pragma once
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

  private:
    using Text = const std::string& (*)();
    constexpr explicit CueName(Text text) : text_(text) {}
    Text text_;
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
    static constexpr CueName name{&text};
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
class Cues {
  public:
    explicit Cues(Mixer& m) : m_(m) {}
    void play(const CueName& cue, bool loop, int priority = 10) { m_.play(cue, loop, priority); }
    void stop(const CueName& cue) { m_.stop(cue); }
    bool isPlaying(const CueName& cue) const { return m_.isPlaying(cue); }
    void setGain(const CueName& cue, double gain, int ms) { m_.setGain(cue, gain, ms); }

  private:
    Mixer& m_;
};

}  // namespace wp
