#pragma once
#include <set>
#include <string>
#include <vector>

namespace wp {

namespace sprite_name_detail {
template <char... Cs>
struct Declared;
inline std::set<std::string>& declared() {
    static std::set<std::string> names;
    return names;
}
}  // namespace sprite_name_detail

// A sprite that the code names. It is written as a literal, "spr_ball"_sprite, and that is the
// only way to make one: the literal declares the name. Each literal is a class template's static
// member with its own initialiser, so every one written anywhere in the program (in a function
// body, a table, code that never runs) is collected before main() starts, and start-up requires
// each from the assets: a missing art file stops the game with its name at once instead of
// leaving a piece invisible wherever it was wanted.
//
// A name is a constant: copies made by other static initialisers are always good, and its text
// is made on first use.
class SpriteName {
  public:
    const std::string& str() const { return text_(); }
    operator const std::string&() const { return text_(); }

  private:
    using Text = const std::string& (*)();
    constexpr explicit SpriteName(Text text) : text_(text) {}
    Text text_;
    template <char...>
    friend struct sprite_name_detail::Declared;
};

namespace sprite_name_detail {
template <char... Cs>
struct Declared {
    static const std::string& text() {
        static const std::string s{Cs...};
        return s;
    }
    static constexpr SpriteName name{&text};
    static const bool collected;
};
template <char... Cs>
const bool Declared<Cs...>::collected = (declared().insert(std::string{Cs...}), true);
}  // namespace sprite_name_detail

// The literal's characters come as a template pack (a GNU extension that GCC and Clang share):
// a string as a class-type template argument crashes Clang 14 in static initialisers.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
template <class C, C... Cs>
const SpriteName& operator""_sprite() {
    static_cast<void>(&sprite_name_detail::Declared<Cs...>::collected);
    return sprite_name_detail::Declared<Cs...>::name;
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// Every sprite named by a "..."_sprite literal in the program, sorted.
inline std::vector<std::string> declaredSprites() {
    const std::set<std::string>& s = sprite_name_detail::declared();
    return {s.begin(), s.end()};
}

}  // namespace wp
