#pragma once
#include <string>
#include <vector>

#include "platform/declared_name.h"

namespace wp {

// A sprite that the code names, written "spr_ball"_sprite (see DeclaredName): a missing art file
// stops the game at start-up with its name instead of leaving a piece invisible where it was wanted.
struct SpriteKind;
using SpriteName = DeclaredName<SpriteKind>;

// The literal's characters come as a template pack (a GNU extension that GCC and Clang share):
// a string as a class-type template argument crashes Clang 14 in static initialisers.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
template <class C, C... Cs>
const SpriteName& operator""_sprite() {
    return declared_name_detail::literal<SpriteKind, Cs...>();
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// Every sprite named by a "..."_sprite literal in the program, sorted.
inline std::vector<std::string> declaredSprites() { return declaredNames<SpriteKind>(); }

}  // namespace wp
