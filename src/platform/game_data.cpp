/*
 * Finds the data folder on the first successful call and returns that same string afterwards; with
 * WP_DATA_DIR defined the path is taken as given, with no search.
 */
#include "platform/game_data.h"

#include <filesystem>
#include <stdexcept>

namespace wp {

namespace fs = std::filesystem;

namespace {

#ifdef WP_DATA_DIR
// The browser page's data is packaged at a fixed place of the page's own files.
std::string findDataDir() { return WP_DATA_DIR; }
#else
bool holdsData(const fs::path& dir) {
    std::error_code ec;
    // With `ec` a missing or unreadable folder counts as false instead of throwing, so the search
    // moves on to the next place.
    return fs::is_directory(dir / "assets", ec) && fs::is_directory(dir / "levels", ec);
}

std::string findDataDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) throw std::runtime_error("cannot tell where the game's executable is, so not where its data is");
    fs::path bin = exe.parent_path();
    // Folds ".." by text alone, so the path need not exist: /usr/bin with ../share/x gives
    // /usr/share/x.
    fs::path installed = (bin / WP_DATA_FROM_BIN).lexically_normal();
    for (const fs::path& dir : {bin, installed})
        if (holdsData(dir)) return dir.string();
    throw std::runtime_error("the game's data (assets/ and levels/) is in neither " + bin.string() + " nor " +
                             installed.string());
}
#endif

}  // namespace

const std::string& gameDataDir() {
    // If the search throws, `dir` stays uninitialized and the next call searches again.
    static const std::string dir = findDataDir();
    return dir;
}

}  // namespace wp
