#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/detail/LookAheadBox.h"

#include <cstdint>

namespace engine {
class SceneObject;
} // namespace engine

namespace engine::detail {

struct ColliderEntry;

/// What a push before each step reads and writes of one collider, kept packed beside the
/// world's list of colliders and walked in its order: thousands of arrows move every step,
/// and each used to cost a look at its own record, its collider and its Bullet object.
struct ColliderStep {
    SceneObject* owner = nullptr;
    ColliderEntry* entry = nullptr;
    // How things stood when it was last pushed in, to notice changes cheaply.
    const SceneObject* parent = nullptr;
    std::uint32_t changes = 0; // the transform's change count when last pushed
    int layer = 0;
    /// False while its object is on its way out (or between a body leaving and the next
    /// step): it has no Bullet part then.
    bool placed = false;
    /// A trigger sphere of its own: nothing in Bullet reads its object between moves (its
    /// contacts are our shape tests, its box is fitted here), so the object's placement and
    /// radius are written only when something is about to read them.
    bool lazy = false;
    bool bulletStale = false; // `lazy`, and moved since its Bullet object was last written
    Vector3 centre;           // the collider's, in its object's space
    // The shape's centre and rotation in the world, and the world scale it is sized for.
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    Vector3 scale;
    float radius = 0; // of a lazy sphere, at `scale`
    // The box the broadphase has for its own object, which may reach ahead of it.
    LookAheadBox box;
};

} // namespace engine::detail
