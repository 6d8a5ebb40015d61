#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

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

private:
    void Forget(btBroadphaseProxy* proxy, btBroadphaseProxy* partner);

    std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners_;
};

} // namespace engine::detail
