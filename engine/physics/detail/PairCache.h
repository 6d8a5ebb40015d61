#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::detail {

/// Bullet's pair cache finds the pairs of a proxy that leaves (or is cleaned) by looking at
/// every pair in the world; with thousands of arrows in flight, each taking its collider out
/// as it hits, that was most of a step. This one also keeps each proxy's partners, so a
/// leaving proxy costs only its own pairs. Every pair goes in and out through the two
/// overridden calls (Bullet makes its own removals through them too).
class PairCache final : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                                btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                               btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

    std::uint64_t PairsAdded() const { return added_; }
    std::uint64_t PairsRemoved() const { return removed_; }

private:
    /// One of a proxy's partners, with where the proxy stood in the partner's own list when
    /// the pair came: a hint that spares most searches of a long list (an enemy among a
    /// volley's arrows), checked before use since removals move the lists' last entries.
    struct Partner {
        btBroadphaseProxy* proxy;
        std::size_t hint;
    };
    using Partners = std::vector<Partner>;

    /// Takes `partner` off `proxy`'s list, trying `hint` first; returns where `proxy` stood
    /// in `partner`'s list by the entry's own hint.
    std::size_t Forget(btBroadphaseProxy* proxy, btBroadphaseProxy* partner,
                       std::size_t hint = NoHint);

    static constexpr std::size_t NoHint = static_cast<std::size_t>(-1);

    std::unordered_map<const btBroadphaseProxy*, Partners> partners_;
    std::uint64_t added_ = 0;
    std::uint64_t removed_ = 0;
};

} // namespace engine::detail
