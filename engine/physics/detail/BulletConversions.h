/*
 * Converts vectors, quaternions and placements between the engine's types and Bullet's by copying
 * components, with no change of axes or scale.
 */
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine::detail {

inline btVector3 ToBullet(Vector3 v) {
    return btVector3(v.x, v.y, v.z);
}

inline btQuaternion ToBullet(Quaternion q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
    // btTransform takes the rotation first, the reverse of this function's parameters.
    return btTransform(ToBullet(rotation), ToBullet(position));
}

inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

} // namespace engine::detail
