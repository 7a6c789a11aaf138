// Feeds arbitrary bytes to the input-script parser: a bad line is an error naming it, never a
// crash, and replaying what parsed stays within the window's numbers.
#include "platform/headless/input_script.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > wp::InputScript::kMaxFileBytes) return 0;  // load never reads more
    wp::InputScript script;
    try {
        script.parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    } catch (const std::invalid_argument& e) {
        if (std::string(e.what()).rfind("fuzz.txt:", 0) != 0) std::abort();
        return 0;
    }
    for (long f = 1; f <= 64; ++f) {
        wp::FrameInput in = script.at(f);
        if (in.pressed && !in.held && !in.released) std::abort();
    }
    return 0;
}
