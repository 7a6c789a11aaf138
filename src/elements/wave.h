#pragma once
#include "platform/instance.h"

namespace wp {

// A wave rolling on the open water: its animated image at its place.
struct Wave : Instance {
    WP_KIND(Wave, "wave", Instance)

    void create() override;
};

}  // namespace wp
