#pragma once
#include "platform/game.h"

namespace wp {

// The game's values that last the whole run: the unlock pointer, the zone trophies, the stroke
// total, whether the title skips its intro, and the notch of a tall phone screen.
struct Globals final : GameGlobals {
    double lockedhole = 2;
    double trophy1 = 0, trophy2 = 0, trophy3 = 0, trophy4 = 0;
    double stotal = 0;
    double skipn = 0;
    double iphonex = 0, iphonexa = 0;
    void fields(FieldVisitor& v) override;
    std::unique_ptr<GameGlobals> copy() const override { return std::make_unique<Globals>(*this); }
    void assign(const GameGlobals& from) override { *this = static_cast<const Globals&>(from); }
};

// The globals the game was built with. Throws std::logic_error for a game built without them.
Globals& globals(Game& g);
const Globals& globals(const Game& g);

}  // namespace wp
