#include "core/shared_hole_rules.h"

namespace wp {

const SharedHoleRules& sharedHoleRules(const Game& g) {
    static const SharedHoleRules common;
    const auto* own = dynamic_cast<const SharedHoleRules*>(g.roomRules());
    return own ? *own : common;
}

}  // namespace wp
