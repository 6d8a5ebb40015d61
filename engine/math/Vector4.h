/*
 * Does arithmetic, measuring, blending and comparison on four floats taken as one value. The
 * fourth component counts like the others in lengths, dot products and comparisons; only XYZ()
 * leaves it out. Arguments are passed by value, and apart from the compound assignments the
 * operations return a new vector. The longer bodies follow the struct because they use the free
 * operators, which need the complete type.
 */
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

#include <cmath>
#include <iosfwd>

namespace engine {

/// Four floats: a homogeneous point (w = 1) or direction (w = 0), or any packed quadruple.
struct Vector4 {
    // The order of the fields matters: the brace lists below fill them by position.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    static constexpr Vector4 FromXYZ(Vector3 v, float w) { return {v.x, v.y, v.z, w}; }
    /// Drops w without dividing by it.
    constexpr Vector3 XYZ() const { return {x, y, z}; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// The unit vector along this one; a vector shorter than Epsilon gives zero.
    Vector4 Normalized() const;

    constexpr Vector4& operator+=(Vector4 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(Vector4 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    // There is no test for zero; s must be nonzero for a finite result.
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    static constexpr float Dot(Vector4 a, Vector4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(Vector4 a, Vector4 b);
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // With std::fmin, a NaN component loses to a number in the other vector.
    static Vector4 Min(Vector4 a, Vector4 b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z), std::fmin(a.w, b.w)};
    }
    static Vector4 Max(Vector4 a, Vector4 b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z), std::fmax(a.w, b.w)};
    }
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t);
    /// t is clamped to 0..1.
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t);
    /// Steps toward target by at most maxDistance, landing exactly on it.
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistance);
    // Shortens v to maxLength and keeps its direction; a vector already within the limit comes
    // back unchanged.
    static Vector4 ClampMagnitude(Vector4 v, float maxLength);
    /// The part of v along onNormal (which needs no unit length); zero for a zero normal.
    static Vector4 Project(Vector4 v, Vector4 onNormal);
    /// Component-wise comparison within eps.
    static bool ApproxEqual(Vector4 a, Vector4 b, float eps = math::Epsilon);
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(Vector4 v) {
    return {-v.x, -v.y, -v.z, -v.w};
}
constexpr Vector4 operator*(Vector4 v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, Vector4 v) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
// Multiplies component by component, as Scale does; Dot gives the scalar product.
constexpr Vector4 operator*(Vector4 a, Vector4 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}
constexpr Vector4 operator/(Vector4 v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}
constexpr Vector4 operator/(Vector4 a, Vector4 b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w};
}
// Exact comparison: 0 equals -0, and a vector holding a NaN differs even from itself. ApproxEqual
// allows for rounding.
constexpr bool operator==(Vector4 a, Vector4 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Vector4 a, Vector4 b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, Vector4 v);

// A NaN length fails the comparison and so gives zero too.
inline Vector4 Vector4::Normalized() const {
    const float length = Magnitude();
    return length > math::Epsilon ? *this / length : Zero();
}

inline float Vector4::Distance(Vector4 a, Vector4 b) {
    return (a - b).Magnitude();
}

constexpr Vector4 Vector4::LerpUnclamped(Vector4 a, Vector4 b, float t) {
    return {math::LerpUnclamped(a.x, b.x, t), math::LerpUnclamped(a.y, b.y, t),
            math::LerpUnclamped(a.z, b.z, t), math::LerpUnclamped(a.w, b.w, t)};
}

constexpr Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

inline Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistance) {
    const Vector4 toTarget = target - current;
    const float distance = toTarget.Magnitude();
    // When the gap fits in one step the target itself is returned, so no rounding is left over.
    // The zero test also stops a division by zero when maxDistance is negative.
    if (distance <= maxDistance || distance == 0.0f)
        return target;
    // Covers the fraction maxDistance / distance of the gap: with a gap of 10 and a step of 3,
    // three tenths of it.
    return current + toTarget * (maxDistance / distance);
}

inline Vector4 Vector4::ClampMagnitude(Vector4 v, float maxLength) {
    const float sqrLength = v.SqrMagnitude();
    // Comparing squares leaves the root to vectors that need shortening. For (3, 0, 4, 0) and a
    // limit of 2.5, 25 exceeds 6.25, so v is scaled by 2.5 / 5 and becomes (1.5, 0, 2, 0).
    if (sqrLength <= maxLength * maxLength)
        return v;
    return v * (maxLength / std::sqrt(sqrLength));
}

inline Vector4 Vector4::Project(Vector4 v, Vector4 onNormal) {
    const float sqrLength = onNormal.SqrMagnitude();
    if (sqrLength < math::Epsilon * math::Epsilon)
        return Zero();
    // Dividing by the squared length cancels the length of onNormal, which enters twice. For v =
    // (3, 4, 0, 0) and onNormal = (2, 0, 0, 0) the factor is 6 / 4 = 1.5, giving (3, 0, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

// A difference of exactly eps still passes; a NaN difference fails.
inline bool Vector4::ApproxEqual(Vector4 a, Vector4 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
           std::fabs(a.z - b.z) <= eps && std::fabs(a.w - b.w) <= eps;
}

} // namespace engine
