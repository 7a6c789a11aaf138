#pragma once
#include "platform/instance.h"

namespace wp {

// A windmill's sails (`blade`), turning 2.5 degrees a frame. Scenery: the ball passes under them.
struct Blade : Instance {
    WP_KIND(Blade, "blade", Instance)

    void create() override;
    void step() override;
};

// A floor fan (`blade2`): its picture repeats every quarter turn, so it turns 2.5 degrees a frame
// within [−45, 45) and seems to turn steadily. Scenery.
struct Blade2 : Instance {
    WP_KIND(Blade2, "blade2", Instance)

    void create() override;
    void step() override;
};

}  // namespace wp
