#pragma once
#include "control/named_kind.h"

namespace wp {

// Kinds of the course that the ball's step probes or reads, beyond those the controller names.
// Until a kind is built its probe finds nothing.
namespace kinds {
inline const NamedKind key{"key"};
inline const NamedKind switchblock{"switch"};
inline const NamedKind pin{"pin"};
inline const NamedKind spikes{"spikes"};
inline const NamedKind portal{"portal"};
inline const NamedKind mole{"mole"};
}  // namespace kinds

}  // namespace wp
