#pragma once
#include <string>

#include "platform/instance.h"

namespace wp {

// The instructions a new player reads before the first hole: the controls in the words of the
// platform, and a tap to move on.
class Firstscreen : public Instance {
    WP_KIND(Firstscreen, "firstscreen", Instance)

    double moveon = 0;

    void create() override;
    void step() override;
    void press() override;
    void draw() const override;
    void fields(FieldVisitor& v) override;

    // The text for a pointer hand that shows (desktop) or not (phones).
    static std::string text(bool handVisible);
};

// Text colour of the instructions and the thank-you.
constexpr unsigned kFrontTextColour = 0xFFFFFF9Bu;

}  // namespace wp
