#pragma once
#include <atomic>
#include <set>
#include <string>
#include <vector>

namespace wp {

namespace declared_name_detail {
template <class Kind, char... Cs>
struct Declared;
// The names of one kind, collected before main() starts.
template <class Kind>
std::set<std::string>& declared() {
    static std::set<std::string> names;
    return names;
}
// Numbers one kind's literals 0, 1, 2 ... in the order they are first asked for.
template <class Kind>
int nextNumber() {
    static std::atomic<int> n{0};
    return n++;
}
}  // namespace declared_name_detail

// An asset that the code names (a sprite, a sound cue), of a kind told by the tag Kind. It is
// written as a literal of that kind ("spr_ball"_sprite, "putt"_cue), and that is the only way to
// make one: the literal declares the name. Each literal is a class template's static member with
// its own initialiser, so every one written anywhere in the program (in a function body, a table,
// code that never runs) is collected before main() starts, and start-up requires each from the
// assets: a missing asset stops the game with its name at once instead of failing wherever it was
// first wanted.
//
// A name is a constant: copies made by other static initialisers are always good, and its text
// is made on first use.
template <class Kind>
class DeclaredName {
  public:
    const std::string& str() const { return text_(); }
    operator const std::string&() const { return text_(); }
    // The same literal, wherever it is written or copied.
    friend bool operator==(const DeclaredName& a, const DeclaredName& b) { return a.text_ == b.text_; }
    // A small number of its own among its kind, the same for every copy of the literal.
    int number() const { return number_(); }

  private:
    using Text = const std::string& (*)();
    using Number = int (*)();
    constexpr DeclaredName(Text text, Number number) : text_(text), number_(number) {}
    Text text_;
    Number number_;
    template <class, char...>
    friend struct declared_name_detail::Declared;
};

namespace declared_name_detail {
template <class Kind, char... Cs>
struct Declared {
    static const std::string& text() {
        static const std::string s{Cs...};
        return s;
    }
    static int number() {
        static const int n = nextNumber<Kind>();
        return n;
    }
    static constexpr DeclaredName<Kind> name{&text, &number};
    static const bool collected;
};
template <class Kind, char... Cs>
const bool Declared<Kind, Cs...>::collected = (declared<Kind>().insert(std::string{Cs...}), true);

// The literal operators' body: the use of `collected` makes the compiler emit its initialiser.
template <class Kind, char... Cs>
const DeclaredName<Kind>& literal() {
    static_cast<void>(&Declared<Kind, Cs...>::collected);
    return Declared<Kind, Cs...>::name;
}
}  // namespace declared_name_detail

// Every name of the kind declared by a literal in the program, sorted.
template <class Kind>
std::vector<std::string> declaredNames() {
    const std::set<std::string>& s = declared_name_detail::declared<Kind>();
    return {s.begin(), s.end()};
}

}  // namespace wp
