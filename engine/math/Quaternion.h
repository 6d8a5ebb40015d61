#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

#include <cmath>
#include <iosfwd>

namespace engine {

/// A rotation as a unit quaternion. Angles are in degrees. Each axis turns vectors by the
/// right-hand rule (Euler(0, 90, 0) turns Forward to Right); Euler angles apply Z, then X, then Y.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    /// Roll z about Forward, then pitch x about Right, then yaw y about Up (q = qy * qx * qz).
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// The two factors of Euler: YawPitch(x, y) * Roll(z) is Euler(x, y, z), bit for bit.
    static Quaternion YawPitch(float xDegrees, float yDegrees);
    static Quaternion Roll(float zDegrees);
    /// The Euler angles (degrees, each in [0, 360)) that Euler() turns back into this rotation.
    /// Pitch comes out in [0, 90] or [270, 360); looking straight up or down puts all the turn in
    /// y.
    Vector3 EulerAngles() const;
    /// A turn of the given degrees about axis (any length); a zero axis gives Identity.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// The rotation that turns Forward onto forward and keeps Up as near to up as it can;
    /// a zero forward gives Identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    /// The smallest rotation that turns direction from onto direction to.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    /// Constant-speed blend along the shorter arc; t is clamped to 0..1.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    /// Slerp that extrapolates past the ends for t outside 0..1.
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// A cheaper blend along the shorter arc, normalised; t is clamped to 0..1.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    /// Turns from toward to by at most maxDegrees, landing exactly on to.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    /// The opposite rotation; a zero quaternion gives Identity.
    Quaternion Inverse() const;
    /// The unit quaternion along this one; a zero quaternion gives Identity.
    Quaternion Normalized() const;

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// The angle in degrees (0..180) of the turn that takes a to b.
    static float Angle(Quaternion a, Quaternion b);
    /// Same rotation within eps per component; q and -q are the same rotation.
    static bool ApproxEqual(Quaternion a, Quaternion b, float eps = math::Epsilon);
};

/// The rotation b followed by the rotation a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

/// Rotates v by the (unit) rotation q.
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 axis{q.x, q.y, q.z};
    const Vector3 t = Vector3::Cross(axis, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(axis, t);
}

constexpr bool operator==(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Quaternion a, Quaternion b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, Quaternion q);

inline Quaternion Quaternion::Inverse() const {
    const float sqrLength = Dot(*this, *this);
    if (sqrLength == 0.0f)
        return Identity();
    return {-x / sqrLength, -y / sqrLength, -z / sqrLength, w / sqrLength};
}

inline Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    if (length < math::Epsilon)
        return Identity();
    return {x / length, y / length, z / length, w / length};
}

inline bool Quaternion::ApproxEqual(Quaternion a, Quaternion b, float eps) {
    const bool same = std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
                      std::fabs(a.z - b.z) <= eps && std::fabs(a.w - b.w) <= eps;
    const bool negated = std::fabs(a.x + b.x) <= eps && std::fabs(a.y + b.y) <= eps &&
                         std::fabs(a.z + b.z) <= eps && std::fabs(a.w + b.w) <= eps;
    return same || negated;
}

} // namespace engine
