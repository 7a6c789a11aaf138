#include "elements/walls.h"

namespace wp {

WP_REGISTER_KIND(Walls);

}  // namespace wp
