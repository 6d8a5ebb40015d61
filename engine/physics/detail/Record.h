#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstdint>

namespace engine::detail {

struct BodyEntry;
struct ColliderEntry;

/// What a Bullet object stands for; every Bullet object's user pointer is one.
struct Record {
    enum class Kind { Ground, Collider, Body } kind = Kind::Ground;
    ColliderEntry* collider = nullptr;
    BodyEntry* body = nullptr;
    std::uint32_t layers = 0; // the layers of the colliders it holds, one bit each
    bool trigger = false;
    bool dynamic = false;
    std::uint32_t movedAt = 0; // the tick at which it last moved or changed
    bool sensor = false;       // its proxy is in the broadphase's sensor tree

    static Record& Of(const btCollisionObject* object) {
        return *static_cast<Record*>(object->getUserPointer());
    }
    static Record& Of(const btBroadphaseProxy* proxy) {
        return Of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
};

} // namespace engine::detail
