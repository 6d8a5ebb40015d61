/*
 * Puts each new proxy either in the inherited main trees or in a separate sensor tree, and notes
 * the choice in its record so that setAabb and destroyProxy go to the same tree. A proxy that is
 * new or whose stored box changed is paired by a box query through Pairer, which feeds the one
 * pair cache both sides share. The sensorLayers_ bits, kept by CountSensor, let pairing skip the
 * sensor tree when no sensor there could match.
 */
#include "engine/physics/detail/Broadphase.h"

#include "engine/physics/detail/LayerMatrix.h"
#include "engine/physics/detail/Record.h"

#include <bit>

namespace engine::detail {

// Adds a pair of `proxy` with each proxy found; the pair cache's filter decides. A proxy whose
// box met `proxy`'s box before it changed (`before`) is passed over: the pair came when the
// two boxes first met and stays while they do (or the filter turned it away then).
struct Broadphase::Pairer final : btBroadphaseAabbCallback {
    Pairer(Broadphase& owner, btDbvtProxy& moved, const btDbvtVolume* movedFrom)
        : broadphase(owner), proxy(moved), before(movedFrom) {}
    bool process(const btBroadphaseProxy* other) override {
        if (other == &proxy || (proxy.m_collisionFilterGroup & other->m_collisionFilterMask) == 0)
            return true;
        // Counted all the same: the count paces the search for pairs whose boxes parted.
        ++broadphase.m_newpairs;
        if (before && Intersect(*before, static_cast<const btDbvtProxy*>(other)->leaf->volume))
            return true;
        // A pair already in the cache is found and not added twice, so meeting the same proxy
        // again does no harm.
        broadphase.m_paircache->addOverlappingPair(&proxy, const_cast<btBroadphaseProxy*>(other));
        return true;
    }
    Broadphase& broadphase;
    btDbvtProxy& proxy;
    const btDbvtVolume* before;
};

// Neither broadphase owns the cache passed in, and destroying a proxy through either one takes its
// pairs out of it.
Broadphase::Broadphase(btOverlappingPairCache* pairCache, const LayerMatrix& layers)
    : btDbvtBroadphase(pairCache), sensors_(pairCache), layers_(layers) {
    sensors_.m_deferedcollide = true; // it only keeps boxes, it never pairs by itself
}

// Meeting joins the layers touched by each of the record's layers. A trigger on layers 3 and 5 is
// therefore no sensor if 3 touches 5, even when neither touches itself.
bool Broadphase::IsSensor(const Record& record) const {
    return record.kind == Record::Kind::Collider && record.trigger &&
           (layers_.Meeting(record.layers) & record.layers) == 0;
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& min, const btVector3& max,
                                           int shapeType, void* object, int group, int mask,
                                           btDispatcher* dispatcher) {
    Record& record = Record::Of(static_cast<const btCollisionObject*>(object));
    // Decided once, before the proxy exists: later calls trust this flag to find the tree that
    // holds the proxy, so changing it on a live proxy would send them to the wrong one.
    record.sensor = IsSensor(record);
    ++made_;
    if (!record.sensor) {
        auto* proxy = static_cast<btDbvtProxy*>(
            btDbvtBroadphase::createProxy(min, max, shapeType, object, group, mask, dispatcher));
        PairWithSensors(*proxy);
        return proxy;
    }
    auto* proxy = static_cast<btDbvtProxy*>(
        sensors_.createProxy(min, max, shapeType, object, group, mask, dispatcher));
    // One numbering for both trees: the pair cache tells proxies apart by it.
    proxy->m_uniqueId = ++m_gid;
    CountSensor(group, 1);
    PairSensor(*proxy);
    return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    ++dropped_;
    if (!Record::Of(proxy).sensor) {
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
        return;
    }
    // The group must be read before destroyProxy frees the proxy.
    CountSensor(proxy->m_collisionFilterGroup, -1);
    sensors_.destroyProxy(proxy, dispatcher);
}

void Broadphase::setAabb(btBroadphaseProxy* absolute, const btVector3& min, const btVector3& max,
                         btDispatcher* dispatcher) {
    auto& proxy = static_cast<btDbvtProxy&>(*absolute);
    // A copy, because the update rewrites the leaf's volume. Bullet may store a box larger than
    // the one given and leave it alone while it still holds the new bounds; then nothing changed
    // and no query is made.
    const btDbvtVolume before = proxy.leaf->volume;
    if (Record::Of(absolute).sensor) {
        sensors_.setAabb(absolute, min, max, dispatcher);
        if (Changed(before, proxy.leaf->volume))
            PairSensor(proxy, &before);
        return;
    }
    btDbvtBroadphase::setAabb(absolute, min, max, dispatcher);
    if (Changed(before, proxy.leaf->volume))
        PairWithSensors(proxy, &before);
}

void Broadphase::rayTest(const btVector3& from, const btVector3& to,
                         btBroadphaseRayCallback& callback, const btVector3& min,
                         const btVector3& max) {
    btDbvtBroadphase::rayTest(from, to, callback, min, max);
    sensors_.rayTest(from, to, callback, min, max);
}

void Broadphase::aabbTest(const btVector3& min, const btVector3& max,
                          btBroadphaseAabbCallback& callback) {
    btDbvtBroadphase::aabbTest(min, max, callback);
    sensors_.aabbTest(min, max, callback);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    btDbvt& tree = sensors_.m_sets[DYNAMIC_SET];
    // The base call tunes only its own trees, so the sensor tree gets its share here: with 500
    // leaves and m_dupdates at 2, 1 + 1000 / 100 = 11 passes.
    tree.optimizeIncremental(1 + (tree.m_leaves * m_dupdates) / 100);
}

void Broadphase::getBroadphaseAabb(btVector3& min, btVector3& max) const {
    btDbvtBroadphase::getBroadphaseAabb(min, max);
    const btDbvtNode* root = sensors_.m_sets[DYNAMIC_SET].m_root;
    if (!root)
        return;
    // With no main proxies the base reports a zero box at the origin, and merging with that would
    // stretch the result to the origin.
    if (!m_sets[DYNAMIC_SET].m_root && !m_sets[FIXED_SET].m_root) {
        min = root->volume.Mins();
        max = root->volume.Maxs();
        return;
    }
    min.setMin(root->volume.Mins());
    max.setMax(root->volume.Maxs());
}

// The base looks only at its own trees, so without this check new proxies could get the ids of
// sensors still alive.
void Broadphase::resetPool(btDispatcher* dispatcher) {
    // It starts the numbering again, which only an empty broadphase may do.
    if (sensors_.m_sets[DYNAMIC_SET].m_leaves == 0)
        btDbvtBroadphase::resetPool(dispatcher);
}

void Broadphase::CountSensor(int layers, int change) {
    // Each turn clears the lowest set bit: layers 0b1010 counts layer 1, then layer 3. A layer's
    // bit in sensorLayers_ goes out only when its last sensor leaves.
    for (auto bits = static_cast<std::uint32_t>(layers); bits != 0; bits &= bits - 1) {
        const int layer = std::countr_zero(bits);
        sensorCount_[layer] += change;
        if (sensorCount_[layer] > 0)
            sensorLayers_ |= 1u << layer;
        else
            sensorLayers_ &= ~(1u << layer);
    }
}

void Broadphase::PairSensor(btDbvtProxy& proxy, const btDbvtVolume* before) {
    Pairer pairer(*this, proxy, before);
    const btDbvtVolume& box = proxy.leaf->volume;
    // Named through the base, since this class's own aabbTest would search the sensor tree as
    // well.
    btDbvtBroadphase::aabbTest(box.Mins(), box.Maxs(), pairer);
    if ((static_cast<std::uint32_t>(proxy.m_collisionFilterMask) & sensorLayers_) != 0)
        sensors_.aabbTest(box.Mins(), box.Maxs(), pairer);
    // The search for parted pairs runs in the main broadphase and only when its own flag is set;
    // moving a leaf in sensors_ does not set it.
    m_needcleanup = true;
}

void Broadphase::PairWithSensors(btDbvtProxy& proxy, const btDbvtVolume* before) {
    // A mask of 0b0110 against sensor layers 0b1000 gives 0, so the proxy costs no query.
    if ((static_cast<std::uint32_t>(proxy.m_collisionFilterMask) & sensorLayers_) == 0)
        return;
    Pairer pairer(*this, proxy, before);
    const btDbvtVolume& box = proxy.leaf->volume;
    sensors_.aabbTest(box.Mins(), box.Maxs(), pairer);
    m_needcleanup = true;
}

} // namespace engine::detail
