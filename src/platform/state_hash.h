#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace wp {

class Game;
class Instance;

// A 64-bit hash of game state, bit for bit: two states hash alike only when every value hashed is
// the same double, number or string (any NaN counts as one value; -0 and +0 differ).
class StateHash {
  public:
    void add(std::uint64_t v);
    void add(double v);
    void add(std::string_view s);
    // One instance: its kind and id, then each of its fields (see fieldHashes) by name and value.
    // `keep` (when given) is asked for "id" and for each field by name.
    void addInstance(Instance& inst, const std::function<bool(const char* field)>& keep = {});
    std::uint64_t value() const { return h_; }

  private:
    std::uint64_t h_ = 1469598103934665603ull;
};

// An instance's fields, each with a hash of its value: every field it lists ("x" and "y" among
// them), then the built-in state the listing leaves out ("x_prev" for both previous coordinates,
// "tint", "mask", "path" for the whole route).
std::vector<std::pair<const char*, std::uint64_t>> fieldHashes(Instance& inst);

// The whole game: frame, room, view, globals, the random stream and every live instance in
// creation order. Two runs that hash alike are in the same state.
std::uint64_t stateHash(const Game& game);

}  // namespace wp
