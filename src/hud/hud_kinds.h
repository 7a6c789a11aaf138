#pragma once
#include "control/named_kind.h"

namespace wp {

// Kinds of the course that the hole reset and the out-of-strokes panel reach by the game's name,
// beyond those the controller names. Until a kind is built its step finds nothing.
namespace hudkinds {
inline const NamedKind ctrail{"ctrail"};
inline const NamedKind gate1{"gate1"};
inline const NamedKind gate2{"gate2"};
inline const NamedKind key{"key"};
inline const NamedKind mole{"mole"};
inline const NamedKind molehandler{"molehandler"};
inline const NamedKind patterngate{"patterngate"};
inline const NamedKind pin{"pin"};
inline const NamedKind plate{"plate"};
inline const NamedKind switchblock{"switch"};
inline const NamedKind zone4wall{"zone4wall"};
}  // namespace hudkinds

}  // namespace wp
