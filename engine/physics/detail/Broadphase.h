#pragma once

#include "engine/physics/LayerMask.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>

namespace engine::detail {

class LayerMatrix;
struct Record;

/// Keeps sensors (triggers on a layer that does not meet itself, such as arrows) in a tree of
/// their own. Arrows fly by the thousand packed close together: in the main trees every new
/// box of one was checked against all its neighbours, only for the layers to turn each of
/// those pairs away. Here the sensor tree never pairs its own proxies; a sensor whose box
/// changed is paired by one box query against the main trees, and a main proxy whose box
/// changed by one query against the sensor tree. Pairs leave as before, when the main
/// broadphase finds that their boxes no longer meet.
class Broadphase final : public btDbvtBroadphase {
public:
    Broadphase(btOverlappingPairCache* pairCache, const LayerMatrix& layers);

    /// A trigger collider on a layer that does not meet itself: it never pairs with its kind.
    bool IsSensor(const Record& record) const;

    btBroadphaseProxy* createProxy(const btVector3& min, const btVector3& max, int shapeType,
                                   void* object, int group, int mask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* absolute, const btVector3& min, const btVector3& max,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                 const btVector3& min = btVector3(0, 0, 0),
                 const btVector3& max = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& min, const btVector3& max,
                  btBroadphaseAabbCallback& callback) override;
    /// Only the main trees: what is never a sensor (bodies) is found here alone.
    void MainAabbTest(const btVector3& min, const btVector3& max,
                      btBroadphaseAabbCallback& callback) {
        btDbvtBroadphase::aabbTest(min, max, callback);
    }
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void getBroadphaseAabb(btVector3& min, btVector3& max) const override;
    void resetPool(btDispatcher* dispatcher) override;

    std::uint64_t ProxiesMade() const { return made_; }
    std::uint64_t ProxiesDropped() const { return dropped_; }

private:
    struct Pairer;

    static bool Changed(const btDbvtVolume& before, const btDbvtVolume& after) {
        return before.Mins() != after.Mins() || before.Maxs() != after.Maxs();
    }
    void CountSensor(int layers, int change);
    // Against the main trees, and against other sensors only when some sensor layer meets
    // this one's. `before`: the proxy's box before it changed (nullptr for a new proxy).
    void PairSensor(btDbvtProxy& proxy, const btDbvtVolume* before = nullptr);
    void PairWithSensors(btDbvtProxy& proxy, const btDbvtVolume* before = nullptr);

    btDbvtBroadphase sensors_;
    const LayerMatrix& layers_;
    int sensorCount_[LayerMask::LayerCount] = {};
    std::uint32_t sensorLayers_ = 0; // the layers that have sensors, one bit each
    std::uint64_t made_ = 0;
    std::uint64_t dropped_ = 0;
};

} // namespace engine::detail
