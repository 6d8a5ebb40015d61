#include "engine/physics/detail/PairFilter.h"

#include "engine/physics/Collider.h"
#include "engine/physics/detail/ColliderEntry.h"
#include "engine/physics/detail/LayerMatrix.h"
#include "engine/physics/detail/Record.h"

namespace engine::detail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // Layers that never meet first, from the proxies themselves: in a crowd of arrows most
    // candidate pairs end here, without a look at what the proxies stand for.
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0)
        return false;
    return Wanted(Record::Of(a), Record::Of(b));
}

bool PairFilter::Wanted(const Record& a, const Record& b) const {
    using Kind = Record::Kind;
    if (a.kind == Kind::Ground || b.kind == Kind::Ground) {
        const Record& other = a.kind == Kind::Ground ? b : a;
        return other.kind == Kind::Body && other.dynamic && other.layers != 0;
    }
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic)
        return false;
    const BodyEntry* bodyA = BodyOf(a);
    if (bodyA && bodyA == BodyOf(b))
        return false;
    if (a.kind == Kind::Collider && b.kind == Kind::Collider &&
        &a.collider->collider->Owner() == &b.collider->collider->Owner())
        return false;
    return layers_.MasksCollide(a.layers, b.layers);
}

} // namespace engine::detail
