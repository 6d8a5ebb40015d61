/*
 * Keeps a list of partners per proxy in step with Bullet's hashed pair cache. Adding and removing
 * compare the pair count around the base call, and the lists and counters follow only when it
 * changed. Each list entry hints at where its mirror entry stands, which lets Forget skip most
 * searches.
 */
#include "engine/physics/detail/PairCache.h"

namespace engine::detail {

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
    // A pair turned away by the filter or already known leaves the count as it was.
    if (getNumOverlappingPairs() != before) {
        ++added_;
        Partners& ofA = partners_[a];
        Partners& ofB = partners_[b];
        // With 2 partners in ofA and 5 in ofB, the hints are 5 and 2: the second size is read
        // after a push, hence the - 1.
        ofA.push_back({b, ofB.size()});
        ofB.push_back({a, ofA.size() - 1});
    }
    return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                                       btDispatcher* dispatcher) {
    const int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
    if (getNumOverlappingPairs() != before) {
        ++removed_;
        Forget(b, a, Forget(a, b));
    }
    return info;
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                      btDispatcher* dispatcher) {
    auto found = partners_.find(proxy);
    if (found == partners_.end())
        return;
    // Taken out whole first, so the loop walks a list that no removal alters.
    const Partners others = std::move(found->second);
    partners_.erase(found);
    removed_ += others.size();
    for (const Partner& other : others) {
        Forget(other.proxy, proxy, other.hint);
        // The base version, as the override would count the removal again.
        btHashedOverlappingPairCache::removeOverlappingPair(proxy, other.proxy, dispatcher);
    }
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto found = partners_.find(proxy);
    if (found == partners_.end())
        return;
    for (const Partner& other : found->second)
        if (btBroadphasePair* pair = findPair(proxy, other.proxy))
            cleanOverlappingPair(*pair, dispatcher);
}

std::size_t PairCache::Forget(btBroadphaseProxy* proxy, btBroadphaseProxy* partner,
                              std::size_t hint) {
    auto found = partners_.find(proxy);
    if (found == partners_.end())
        return NoHint;
    Partners& list = found->second;
    std::size_t at = hint;
    if (at >= list.size() || list[at].proxy != partner) {
        at = 0;
        while (at < list.size() && list[at].proxy != partner)
            ++at;
        if (at == list.size())
            return NoHint;
    }
    // Read before the last entry is moved into this place, which also makes that entry's mirror
    // hint stale.
    const std::size_t back = list[at].hint;
    list[at] = list.back();
    list.pop_back();
    if (list.empty())
        partners_.erase(found);
    return back;
}

} // namespace engine::detail
