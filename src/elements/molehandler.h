#pragma once
#include <array>

#include "core/piece.h"

namespace wp {

struct Mole;

// The mole field's dealer. Every three seconds it deals a new pattern: one of its three row moles
// (`first`, `second`, `third`) up and the other two down, and each of its four extra moles
// (`fourth` … `seventh`) up at random. A mole never pops up under the ball. It draws the shadows
// of the moles that are up, in the ground behind the course.
struct Molehandler : Piece {
    WP_KIND(Molehandler, "molehandler", Piece)
    bool movesByItself() const override { return true; }

    InstanceId first, second, third;           // the row moles
    InstanceId fourth, fifth, sixth, seventh;  // the extra moles

    void create() override;
    void timer(int n) override;  // 0: the next deal
    void draw() const override;
    void fields(FieldVisitor& v) override;

    // A deal, as the turn timer makes it.
    void deal();
};

// Frames between two deals.
constexpr int kMoleTurnFrames = 180;

}  // namespace wp
