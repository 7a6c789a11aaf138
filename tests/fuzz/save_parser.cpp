// Feeds arbitrary bytes to the INI store as a save file: reading every key the game reads must
// never crash, and the text written back must read back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > wp::IniFile::kMaxFileBytes) return 0;  // the store never reads more
    wp::IniFile ini;
    ini.parse(std::string(reinterpret_cast<const char*>(data), size));
    for (int i = 0; i < 80; ++i) (void)ini.read("Strokes", "stroke" + std::to_string(i), 0);
    for (const char* k : {"trophy1", "trophy2", "trophy3", "trophy4"}) (void)ini.read("Trophies", k, 0);
    (void)ini.read("Locked", "locked", 2);
    (void)ini.read("Stroketotal", "stroketotal", 0);
    (void)ini.readString("Settings", "sound", "1");
    ini.write("Settings", "music", 0);
    ini.write("Strokes", "stroke0", 1.0 / 3.0);
    std::string once = ini.text();
    wp::IniFile again;
    again.parse(once);
    if (again.text() != once) std::abort();
    if (again.read("Strokes", "stroke0", 0) != 1.0 / 3.0) std::abort();
    return 0;
}
