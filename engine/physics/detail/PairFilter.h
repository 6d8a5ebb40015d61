#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine::detail {

class LayerMatrix;
struct Record;

/// Which pairs the broadphase keeps: dynamic bodies against what they can touch, and triggers
/// against everything on a layer they meet. Pairs of things that only stand or are moved by
/// code never need a look.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const LayerMatrix& layers) : layers_(layers) {}

    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    bool Wanted(const Record& a, const Record& b) const;

private:
    const LayerMatrix& layers_;
};

} // namespace engine::detail
