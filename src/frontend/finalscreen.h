#pragma once
#include <string>

#include "platform/instance.h"

namespace wp {

// The closing room's thank-you.
class Finalscreen : public Instance {
    WP_KIND(Finalscreen, "finalscreen", Instance)

    void draw() const override;
    static std::string text();
};

}  // namespace wp
