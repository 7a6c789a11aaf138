/*
 * Builds a complete 16-bit stereo WAV image in memory from interleaved float samples, then writes
 * it in one go and returns false if opening or writing fails.
 */
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/sound/mixer.h"

namespace wp {

namespace {

void le(std::vector<unsigned char>& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back((unsigned char)(v >> (8 * i)));
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<float>& stereo, int rate) {
    const std::uint32_t frames = std::uint32_t(stereo.size() / 2);
    // Two channels of two bytes each; an odd trailing sample is left out.
    const std::uint32_t data = frames * 4;
    std::vector<unsigned char> b;
    b.reserve(44 + data);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The size of all that follows this field: the 44-byte header less its first 8 bytes, plus the
    // samples.
    le(b, 36 + data, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    le(b, 16, 4);
    le(b, 1, 2);  // PCM
    le(b, 2, 2);  // channels
    le(b, std::uint32_t(rate), 4);
    le(b, std::uint32_t(rate) * 4, 4);
    le(b, 4, 2);
    le(b, 16, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    le(b, data, 4);
    for (std::size_t i = 0; i < std::size_t(frames) * 2; ++i) {
        float s = stereo[i];
        // Only NaN differs from itself; it becomes silence.
        if (!(s == s)) s = 0;
        long v = std::lround(std::fmax(-1.0f, std::fmin(1.0f, s)) * 32767.0f);
        le(b, std::uint32_t(std::uint16_t(std::int16_t(v))), 2);
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) return false;
    if (std::fwrite(b.data(), 1, b.size(), f.get()) != b.size()) return false;
    // Flushing here reveals late write errors, since the result of fclose is dropped.
    return std::fflush(f.get()) == 0;
}

}  // namespace wp
