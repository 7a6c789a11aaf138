#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>

namespace wp {

// The game's one random stream. Every draw the rules make goes through it, so a seed and an
// input script replay the same game. Distributions are computed here, not by the standard
// library, whose results differ between implementations.
class Rng {
  public:
    explicit Rng(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint64_t next();
    double unit();                    // [0, 1)
    double real(double a, double b);  // uniform in [a, b)
    int whole(int a, int b);          // uniform whole number in [a, b], either order
    template <class T>
    T choose(std::initializer_list<T> values) {
        int i = whole(0, int(values.size()) - 1);
        return *(values.begin() + i);
    }
    std::uint64_t state() const { return s_[0] ^ s_[1] ^ s_[2] ^ s_[3]; }
    // The whole state, for hashing it exactly.
    std::array<std::uint64_t, 4> words() const { return {s_[0], s_[1], s_[2], s_[3]}; }

  private:
    std::uint64_t s_[4];
};

}  // namespace wp
