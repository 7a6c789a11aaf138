#pragma once

namespace wp {

struct Options;

// `wickputt --icon SIZE:FILE.png`...: writes the game's icon at each size (a multiple of its 32
// units); non-zero on failure.
int writeIcons(const Options& o);

}  // namespace wp
