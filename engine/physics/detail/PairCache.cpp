#include "engine/physics/detail/PairCache.h"

#include <algorithm>

namespace engine::detail {

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
    if (getNumOverlappingPairs() != before) {
        partners_[a].push_back(b);
        partners_[b].push_back(a);
    }
    return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                                       btDispatcher* dispatcher) {
    const int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
    if (getNumOverlappingPairs() != before) {
        Forget(a, b);
        Forget(b, a);
    }
    return info;
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                      btDispatcher* dispatcher) {
    auto found = partners_.find(proxy);
    if (found == partners_.end())
        return;
    const std::vector<btBroadphaseProxy*> others = std::move(found->second);
    partners_.erase(found);
    for (btBroadphaseProxy* other : others) {
        Forget(other, proxy);
        btHashedOverlappingPairCache::removeOverlappingPair(proxy, other, dispatcher);
    }
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto found = partners_.find(proxy);
    if (found == partners_.end())
        return;
    for (btBroadphaseProxy* other : found->second)
        if (btBroadphasePair* pair = findPair(proxy, other))
            cleanOverlappingPair(*pair, dispatcher);
}

void PairCache::Forget(btBroadphaseProxy* proxy, btBroadphaseProxy* partner) {
    auto found = partners_.find(proxy);
    if (found == partners_.end())
        return;
    std::vector<btBroadphaseProxy*>& list = found->second;
    auto at = std::find(list.begin(), list.end(), partner);
    if (at != list.end()) {
        *at = list.back();
        list.pop_back();
    }
    if (list.empty())
        partners_.erase(found);
}

} // namespace engine::detail
