/*
 * Lists the game-wide values by name for a visitor, and recovers the concrete Globals from the
 * pointer a Game holds.
 */
#include "core/globals.h"

#include <stdexcept>

namespace wp {

void Globals::fields(FieldVisitor& v) {
    v.field("lockedhole", lockedhole);
    v.field("trophy1", trophy1);
    v.field("trophy2", trophy2);
    v.field("trophy3", trophy3);
    v.field("trophy4", trophy4);
    v.field("stotal", stotal);
    v.field("skipn", skipn);
    v.field("iphonex", iphonex);
    v.field("iphonexa", iphonexa);
}

Globals& globals(Game& g) {
    // The pointer cast gives null both for unset globals and for another type, so either case
    // reaches the throw.
    if (auto* own = dynamic_cast<Globals*>(g.globals())) return *own;
    throw std::logic_error("the game's globals are not set (buildGame sets them)");
}

const Globals& globals(const Game& g) {
    if (auto* own = dynamic_cast<const Globals*>(g.globals())) return *own;
    throw std::logic_error("the game's globals are not set (buildGame sets them)");
}

}  // namespace wp
