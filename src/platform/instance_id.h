#pragma once
#include <cstdint>

namespace wp {

// Names an instance by its slot and the slot's generation, so an id kept after its instance is
// gone finds nothing rather than whatever took the slot. The default id names nobody.
struct InstanceId {
    std::uint32_t slot = 0;
    std::uint32_t gen = 0;  // 0 only for the null id
    explicit operator bool() const { return gen != 0; }
    bool operator==(const InstanceId&) const = default;
    // A single number for dumps and logs: unique within a run.
    std::uint64_t number() const { return gen == 0 ? 0 : (std::uint64_t(gen) << 20) + slot + 1; }
};

}  // namespace wp
