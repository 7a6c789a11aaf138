/*
 * Draws the game's icon from the loaded sprites once per requested size and writes each as a PNG,
 * stopping at the first bad size or failed write.
 */
#include "tools/icon.h"

#include <iostream>

#include "frontend/game_icon.h"
#include "platform/draw/png_io.h"
#include "platform/draw/sprite_bank.h"
#include "platform/game_data.h"
#include "platform/headless/options.h"

namespace wp {

int writeIcons(const Options& o) {
    SpriteBank bank;
    bank.loadAssets(gameDataDir() + "/assets");
    for (const auto& [size, file] : o.icons) {
        // The icon grows by whole factors: with 32 units, 64 passes 2 to makeIcon, while 0 or 48
        // is refused.
        if (size < kIconUnits || size % kIconUnits != 0) {
            std::cerr << "wickputt: --icon: the size must be a multiple of " << kIconUnits << ": " << size
                      << '\n';
            return 2;
        }
        auto sprite = [&](const SpriteName& n) -> const Sprite& { return bank.get(n); };
        if (!writePng(makeIcon(sprite, int(size / kIconUnits)), file)) {
            std::cerr << "wickputt: cannot write " << file << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace wp
