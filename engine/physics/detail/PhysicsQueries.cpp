/*
 * Answers overlap and ray queries by handing the broadphase a local callback that turns each proxy
 * into its Record, then tests one collider or each solid of a body. Ground records match neither
 * branch, so the ground plane is never reported. Both queries read the shared world state without
 * changing it and push no transforms themselves, so placements have to be pushed before they are
 * called.
 */
#include "engine/physics/detail/PhysicsQueries.h"

#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/detail/BulletConversions.h"
#include "engine/physics/detail/ColliderEntry.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace engine::detail {

namespace {

// Rays without an end stop this many metres out.
constexpr float RayReach = 100000.0f;

} // namespace

std::vector<Collider*> PhysicsQueries::Overlapping(const ColliderShape& query, LayerMask mask,
                                                   bool includeTriggers) const {
    Vector3 min;
    Vector3 max;
    query.Bounds(min, max);
    struct Gather final : btBroadphaseAabbCallback {
        Gather(const WorldState& world, const ColliderShape& shape, LayerMask layers, bool triggers,
               const btVector3& low, const btVector3& high)
            : state(world), query(shape), mask(layers), includeTriggers(triggers), min(low),
              max(high) {}
        // The layer is read last: it sits on the scene object, a long way from the shape.
        void Test(const ColliderEntry& collider) {
            if (collider.trigger && !includeTriggers)
                return;
            // One body can add several colliders, since each solid is tested and gathered on its
            // own.
            if (!ColliderShape::Overlap(query, state.WorldShape(collider)))
                return;
            if (mask == LayerMask::All() || mask.Contains(collider.collider->Owner().Layer()))
                found.push_back(&collider);
        }
        bool process(const btBroadphaseProxy* proxy) override {
            // Compares the proxy's own box before any shape is worked out; a miss still returns
            // true, so it doesn't ask for the walk to end.
            if (!TestAabbAgainstAabb2(min, max, proxy->m_aabbMin, proxy->m_aabbMax))
                return true;
            const Record& record = Record::Of(proxy);
            if (record.kind == Record::Kind::Collider)
                Test(*record.collider);
            else if (record.kind == Record::Kind::Body)
                for (const ColliderEntry* child : record.body->solids)
                    Test(*child);
            return true;
        }
        const WorldState& state;
        const ColliderShape& query;
        LayerMask mask;
        bool includeTriggers;
        btVector3 min;
        btVector3 max;
        std::vector<const ColliderEntry*> found;
    } gather(state_, query, mask, includeTriggers, ToBullet(min), ToBullet(max));
    state_.broadphase->aabbTest(ToBullet(min), ToBullet(max), gather);
    // The order of the broadphase walk depends on where things are; sorting by serial makes the
    // result independent of it.
    std::sort(gather.found.begin(), gather.found.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->serial < b->serial; });
    std::vector<Collider*> result;
    result.reserve(gather.found.size());
    for (const ColliderEntry* collider : gather.found)
        result.push_back(collider->collider);
    return result;
}

// Keeps the nearest hit: each accepted one lowers `best`, the limit for later shape tests, while
// the broadphase walk keeps its full length. Empty when nothing is hit.
std::optional<RaycastHit> PhysicsQueries::CastRay(Vector3 origin, Vector3 direction,
                                                  float maxDistance, LayerMask mask,
                                                  bool includeTriggers) const {
    // An endless ray must be cut before `end` is computed: with direction (0, 0, 1), infinity
    // times the zero x would be NaN, whereas the cap puts the end 100000 along z. Longer finite
    // distances are cut too.
    const float reach = std::min(maxDistance, RayReach);
    const Vector3 end = origin + direction * reach;
    struct Cast final : btBroadphaseRayCallback {
        Cast(const WorldState& world, Vector3 from, Vector3 towards, float length, LayerMask layers,
             bool triggers)
            : state(world), origin(from), direction(towards), best(length), mask(layers),
              includeTriggers(triggers) {
            // Bullet's box test reads these inverses and signs, so they must be set before the
            // cast. Direction (0, -1, 0) gives inverses (BT_LARGE_FLOAT, -1, BT_LARGE_FLOAT) and
            // signs (0, 1, 0), with no division by zero.
            for (int i = 0; i < 3; ++i) {
                const float d = i == 0 ? towards.x : (i == 1 ? towards.y : towards.z);
                m_rayDirectionInverse[i] = d == 0 ? BT_LARGE_FLOAT : 1 / d;
                m_signs[i] = m_rayDirectionInverse[i] < 0;
            }
            m_lambda_max = length;
        }
        void Test(const ColliderEntry& collider) {
            if (collider.trigger && !includeTriggers)
                return;
            float distance = 0;
            Vector3 normal;
            if (!state.WorldShape(collider).Raycast(origin, direction, best, distance, normal))
                return;
            // Must stay ahead of the update of `best`, or a collider on an unwanted layer would
            // hide a wanted one behind it.
            if (mask != LayerMask::All() && !mask.Contains(collider.collider->Owner().Layer()))
                return;
            // On equal distances the lower serial wins, whatever the visiting order: with serials
            // 7 and 3 both at 2.5, 3 replaces 7, and 7 never replaces 3.
            if (hit && (distance > best || (distance == best && hitSerial < collider.serial)))
                return;
            best = distance;
            hitSerial = collider.serial;
            hit = RaycastHit{collider.collider, origin + direction * distance, normal, distance};
        }
        bool process(const btBroadphaseProxy* proxy) override {
            const Record& record = Record::Of(proxy);
            if (record.kind == Record::Kind::Collider)
                Test(*record.collider);
            else if (record.kind == Record::Kind::Body)
                for (const ColliderEntry* child : record.body->solids)
                    Test(*child);
            return true;
        }
        const WorldState& state;
        Vector3 origin;
        Vector3 direction;
        float best;
        LayerMask mask;
        bool includeTriggers;
        // Compared only once `hit` is set, so the starting zero never wins a tie.
        std::uint64_t hitSerial = 0;
        std::optional<RaycastHit> hit;
    } cast(state_, origin, direction, reach, mask, includeTriggers);
    state_.broadphase->rayTest(ToBullet(origin), ToBullet(end), cast);
    return cast.hit;
}

} // namespace engine::detail
