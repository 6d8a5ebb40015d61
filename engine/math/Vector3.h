#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

#include <cmath>
#include <iosfwd>

namespace engine {

/// A point or direction in the world; +x is right, +y is up, +z is forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    /// The plane point lifted into the world at depth z.
    static constexpr Vector3 FromXY(Vector2 v, float z = 0.0f) { return {v.x, v.y, z}; }
    /// Drops z.
    constexpr Vector2 XY() const { return {x, y}; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// The unit vector along this one; a vector shorter than Epsilon gives zero.
    Vector3 Normalized() const;

    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// The usual cross product: Cross(Right, Up) is Forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b);
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
    /// t is clamped to 0..1.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t);
    /// Steps toward target by at most maxDistance, landing exactly on it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    /// The unsigned angle between the two directions in degrees, 0..180; 0 if either is zero.
    static float Angle(Vector3 from, Vector3 to);
    /// Angle(from, to) in degrees, positive when the turn is a positive rotation about axis
    /// (Cross(from, to) points along it): from Forward to Right about Up is +90.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    /// The part of v along onNormal (which needs no unit length); zero for a zero normal.
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    /// What is left of v once its part along planeNormal is removed.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    /// Mirrors direction off a surface with the given unit normal.
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal);
    /// The vector form of math::SmoothDamp: never passes the target, maxSpeed caps the speed.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float deltaTime, float maxSpeed = math::Infinity);
    /// Component-wise comparison within eps.
    static bool ApproxEqual(Vector3 a, Vector3 b, float eps = math::Epsilon);
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(Vector3 v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(Vector3 v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, Vector3 v) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr Vector3 operator/(Vector3 v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
constexpr Vector3 operator/(Vector3 a, Vector3 b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}
constexpr bool operator==(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(Vector3 a, Vector3 b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, Vector3 v);

inline Vector3 Vector3::Normalized() const {
    const float length = Magnitude();
    return length > math::Epsilon ? *this / length : Zero();
}

inline float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).Magnitude();
}

constexpr Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {math::LerpUnclamped(a.x, b.x, t), math::LerpUnclamped(a.y, b.y, t),
            math::LerpUnclamped(a.z, b.z, t)};
}

constexpr Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

inline Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    const Vector3 toTarget = target - current;
    const float distance = toTarget.Magnitude();
    if (distance <= maxDistance || distance == 0.0f)
        return target;
    return current + toTarget * (maxDistance / distance);
}

inline Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    const float sqrLength = v.SqrMagnitude();
    if (sqrLength <= maxLength * maxLength)
        return v;
    return v * (maxLength / std::sqrt(sqrLength));
}

inline float Vector3::Angle(Vector3 from, Vector3 to) {
    if (from.SqrMagnitude() == 0.0f || to.SqrMagnitude() == 0.0f)
        return 0.0f;
    // atan2 of cross and dot keeps small angles accurate where acos of the dot would not.
    return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * math::Rad2Deg;
}

inline float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * math::Sign(Dot(axis, Cross(from, to)));
}

inline Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sqrLength = onNormal.SqrMagnitude();
    if (sqrLength < math::Epsilon * math::Epsilon)
        return Zero();
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

inline Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}

constexpr Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
    return direction - normal * (2.0f * Dot(normal, direction));
}

inline bool Vector3::ApproxEqual(Vector3 a, Vector3 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
           std::fabs(a.z - b.z) <= eps;
}

} // namespace engine
