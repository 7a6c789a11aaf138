#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/declared_name.h"
#include "platform/sound/mixer.h"

namespace wp {

// A sound cue that the code names, written "putt"_cue (see DeclaredName): a cue missing from the
// sound files stops the game at start-up with its name instead of failing the first time it is played.
struct CueKind;
using CueName = DeclaredName<CueKind>;

// The literal's characters come as a template pack, as for "..."_sprite.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
template <class C, C... Cs>
const CueName& operator""_cue() {
    return declared_name_detail::literal<CueKind, Cs...>();
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// Every cue named by a "..."_cue literal in the program, sorted.
inline std::vector<std::string> declaredCues() { return declaredNames<CueKind>(); }

// The game code's side of the mixer: the same calls, by declared name only (the mixer itself,
// for tools and tests, takes any name).
// Each name is looked up in the mixer once and then found by the literal's number.
class Cues {
  public:
    explicit Cues(Mixer& m) : m_(m) {}
    void play(const CueName& cue, bool loop, int priority = 10) { m_.play(at(cue), loop, priority); }
    void stop(const CueName& cue) { m_.stop(at(cue)); }
    bool isPlaying(const CueName& cue) const { return m_.isPlaying(at(cue)); }
    void setGain(const CueName& cue, double gain, int ms) { m_.setGain(at(cue), gain, ms); }
    // Counts the gain calls that changed something (see Mixer::gainChanges).
    std::uint64_t gainChanges() const { return m_.gainChanges(); }

  private:
    int at(const CueName& cue) const {
        std::size_t n = std::size_t(cue.number());
        if (n < index_.size() && index_[n] >= 0) return index_[n];
        return look(cue);
    }
    // A literal's first use: found by name, then by its number.
    int look(const CueName& cue) const {
        std::size_t n = std::size_t(cue.number());
        if (n >= index_.size()) index_.resize(n + 1, -1);
        index_[n] = m_.cueIndex(cue.str());
        return index_[n];
    }
    Mixer& m_;
    mutable std::vector<int> index_;  // the mixer's cue by the literal's number; -1 until asked
};

}  // namespace wp
