/*
 * Turns one seed into a repeatable stream of numbers; unit, real and whole each use up one draw
 * from next.
 */
#include "platform/rng.h"

namespace wp {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Rng::reseed(std::uint64_t seed) {
    // splitmix advances seed through its reference, so each word gets a different value.
    for (auto& s : s_) s = splitmix(seed);
}

// xoshiro256**
std::uint64_t Rng::next() {
    std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

// The top 53 bits, scaled by 2^-53, fit a double exactly and stay below 1.
double Rng::unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::real(double a, double b) { return a + (b - a) * unit(); }

int Rng::whole(int a, int b) {
    if (b < a) {
        int t = a;
        a = b;
        b = t;
    }
    // Widened first, as b - a can overflow an int.
    std::uint64_t span = std::uint64_t(std::int64_t(b) - a) + 1;
    return int(a + std::int64_t(next() % span));
}

}  // namespace wp
