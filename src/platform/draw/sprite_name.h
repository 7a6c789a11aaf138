#pragma once
#include <atomic>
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
// Numbers the literals 0, 1, 2 ... in the order they are first asked for.
inline int nextNumber() {
    static std::atomic<int> n{0};
    return n++;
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
    // A small number of its own, the same for every copy of the literal.
    int number() const { return number_(); }

  private:
    using Text = const std::string& (*)();
    using Number = int (*)();
    constexpr SpriteName(Text text, Number number) : text_(text), number_(number) {}
    Text text_;
    Number number_;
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
    static int number() {
        static const int n = nextNumber();
        return n;
    }
    static constexpr SpriteName name{&text, &number};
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
