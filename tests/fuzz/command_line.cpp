// Feeds arbitrary bytes to the command-line parser, split into arguments at NUL bytes: a bad
// argument is an error whose printed line holds no control byte, never a crash, and what is accepted holds
// its documented limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/options.h"
#include "platform/read_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"wickputt"};
    std::string cur;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(cur);
            cur.clear();
        } else {
            cur += char(data[i]);
        }
    }
    args.push_back(cur);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    try {
        wp::Options o = wp::parseOptions(int(args.size()), argv.data());
        if (o.windowW < 1 || o.windowH < 1 || o.windowW > 16384 || o.windowH > 16384) std::abort();
        if (o.frames < -1 || (o.maxStrokes != -1 && o.maxStrokes < 1)) std::abort();
        for (long f : {-1L, 0L, 1L, 2L, 1000L, 10000000L}) (void)o.dumpFrames.contains(f);
    } catch (const std::invalid_argument& e) {
        // The line main prints: no byte of it may reach the terminal as a control.
        std::string line = wp::printable(e.what());
        if (line.empty()) std::abort();
        for (char c : line)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
    }
    return 0;
}
