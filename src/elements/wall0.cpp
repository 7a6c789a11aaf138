#include "elements/wall0.h"

namespace wp {

WP_REGISTER_KIND(Wall0);

}  // namespace wp
