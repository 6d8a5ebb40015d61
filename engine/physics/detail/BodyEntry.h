#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/physics/detail/LookAheadBox.h"
#include "engine/physics/detail/Record.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Rigidbody;
} // namespace engine

namespace engine::detail {

struct ColliderEntry;

/// A live body as the world keeps it.
struct BodyEntry {
    Rigidbody* body = nullptr;
    std::size_t index = 0;  // in the world's packed list of bodies
    std::uint32_t slot = 0; // what its id names
    Record record;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderEntry*> solids;   // the children of `compound`, in order
    std::vector<ColliderEntry*> triggers; // trigger colliders that follow it
    Matrix4x4 world;                      // the transform when last pushed in or written back
    std::uint32_t changes = 0;            // the transform's change count when `world` was taken
    // The box the broadphase has for `rigid` while code moves it, which may reach ahead of it.
    LookAheadBox box;
    Vector3 linearAcceleration; // to apply in the next step
    Vector3 angularAcceleration;
    bool activeBeforeStep = false;
    bool movedForStep = false; // pushed in since the last step (perhaps by SyncTransforms)
    bool leaving = false;

    /// Its children's world shapes are stale; defined with ColliderEntry.
    void Moved(std::uint32_t tick);
};

} // namespace engine::detail
