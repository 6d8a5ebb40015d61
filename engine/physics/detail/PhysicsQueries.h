#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <optional>
#include <vector>

namespace engine {
class Collider;
class ColliderShape;
} // namespace engine

namespace engine::detail {

struct WorldState;

/// Overlap and ray queries: the broadphase finds the candidates, the exact shapes decide.
class PhysicsQueries {
public:
    explicit PhysicsQueries(const WorldState& state) : state_(state) {}

    /// In the order the colliders joined the world.
    std::vector<Collider*> Overlapping(const ColliderShape& query, LayerMask mask,
                                       bool includeTriggers) const;
    /// `direction` is of unit length.
    std::optional<RaycastHit> CastRay(Vector3 origin, Vector3 direction, float maxDistance,
                                      LayerMask mask, bool includeTriggers) const;

private:
    const WorldState& state_;
};

} // namespace engine::detail
