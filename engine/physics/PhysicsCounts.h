#pragma once

#include <cstdint>

namespace engine {

/// Running totals of the broadphase work a physics world has done since it began, for
/// profiling a crowd: new boxes given to what code moves, proxies made and dropped, pairs
/// found and lost, and the exact shape tests of triggers against what they may touch.
struct PhysicsCounts {
    std::uint64_t boxRenewals = 0; // a moved collider's or body's box no longer held it
    std::uint64_t proxiesMade = 0;
    std::uint64_t proxiesDropped = 0;
    std::uint64_t pairsAdded = 0;
    std::uint64_t pairsRemoved = 0;
    std::uint64_t triggerTests = 0;
};

} // namespace engine
