#pragma once

#include "engine/math/Mathf.h"

#include <cmath>
#include <iosfwd>

namespace engine {

/// A point or direction on the plane; +x is right, +y is up.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// The unit vector along this one; a vector shorter than Epsilon gives zero.
    Vector2 Normalized() const;

    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(Vector2 a, Vector2 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
    /// t is clamped to 0..1.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t);
    /// Steps toward target by at most maxDistance, landing exactly on it.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    /// The unsigned angle between the two directions in degrees, 0..180; 0 if either is zero.
    static float Angle(Vector2 from, Vector2 to);
    /// The angle from one direction to the other in degrees, counter-clockwise positive, in
    /// [-180, 180]; 0 if either is zero.
    static float SignedAngle(Vector2 from, Vector2 to);
    /// The part of v along onNormal (which needs no unit length); zero for a zero normal.
    static Vector2 Project(Vector2 v, Vector2 onNormal);
    /// Mirrors direction off a surface with the given unit normal.
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal);
    /// The vector form of math::SmoothDamp: never passes the target, maxSpeed caps the speed.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                              float deltaTime, float maxSpeed = math::Infinity);
    /// Component-wise comparison within eps.
    static bool ApproxEqual(Vector2 a, Vector2 b, float eps = math::Epsilon);
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 v) {
    return {-v.x, -v.y};
}
constexpr Vector2 operator*(Vector2 v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, Vector2 v) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr Vector2 operator/(Vector2 v, float s) {
    return {v.x / s, v.y / s};
}
constexpr Vector2 operator/(Vector2 a, Vector2 b) {
    return {a.x / b.x, a.y / b.y};
}
constexpr bool operator==(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(Vector2 a, Vector2 b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, Vector2 v);

inline Vector2 Vector2::Normalized() const {
    const float length = Magnitude();
    return length > math::Epsilon ? *this / length : Zero();
}

inline float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).Magnitude();
}

constexpr Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {math::LerpUnclamped(a.x, b.x, t), math::LerpUnclamped(a.y, b.y, t)};
}

constexpr Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

inline Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    const Vector2 toTarget = target - current;
    const float distance = toTarget.Magnitude();
    if (distance <= maxDistance || distance == 0.0f)
        return target;
    return current + toTarget * (maxDistance / distance);
}

inline Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    const float sqrLength = v.SqrMagnitude();
    if (sqrLength <= maxLength * maxLength)
        return v;
    return v * (maxLength / std::sqrt(sqrLength));
}

inline float Vector2::Angle(Vector2 from, Vector2 to) {
    return std::fabs(SignedAngle(from, to));
}

inline float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    if (from.SqrMagnitude() == 0.0f || to.SqrMagnitude() == 0.0f)
        return 0.0f;
    // atan2 of cross and dot keeps small angles accurate where acos of the dot would not.
    const float cross = from.x * to.y - from.y * to.x;
    return std::atan2(cross, Dot(from, to)) * math::Rad2Deg;
}

inline Vector2 Vector2::Project(Vector2 v, Vector2 onNormal) {
    const float sqrLength = onNormal.SqrMagnitude();
    if (sqrLength < math::Epsilon * math::Epsilon)
        return Zero();
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

constexpr Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
    return direction - normal * (2.0f * Dot(normal, direction));
}

inline bool Vector2::ApproxEqual(Vector2 a, Vector2 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

} // namespace engine
