#pragma once
#include <string>

namespace wp {

// The folder holding the game's own data, assets/ and levels/: the executable's own folder when
// they are beside it (a build folder, where the build links them in, or an unpacked copy), else
// the data folder of the prefix it is installed under (bin/../share/wickputt). Found once, from
// where the running executable is; throws std::runtime_error naming both places when neither has
// the two folders.
const std::string& gameDataDir();

}  // namespace wp
