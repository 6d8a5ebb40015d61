#include "engine/math/Quaternion.h"

#include <algorithm>
#include <ostream>

namespace engine {

namespace {

constexpr double DegreesPerRadian = 180.0 / 3.14159265358979323846;

Quaternion Blend(Quaternion a, float wa, Quaternion b, float wb) {
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

/// b, or -b when that is nearer to a, so blends take the shorter arc.
Quaternion NearSide(Quaternion a, Quaternion b) {
    if (Quaternion::Dot(a, b) < 0.0f)
        return {-b.x, -b.y, -b.z, -b.w};
    return b;
}

/// The quaternion of the rotation whose columns are the images of Right, Up and Forward.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    // Divide by the largest of the four candidates so nothing small ends up in a denominator.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        return Quaternion{(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s}
            .Normalized();
    }
    if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        return Quaternion{0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s}
            .Normalized();
    }
    if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        return Quaternion{(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s}
            .Normalized();
    }
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    return Quaternion{(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s}.Normalized();
}

float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0)
        wrapped += 360.0;
    const float result = static_cast<float>(wrapped + 0.0); // + 0.0 turns -0 into 0
    return result >= 360.0f ? 0.0f : result;
}

} // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    return YawPitch(xDegrees, yDegrees) * Roll(zDegrees);
}

Quaternion Quaternion::YawPitch(float xDegrees, float yDegrees) {
    const float hx = xDegrees * math::Deg2Rad * 0.5f;
    const float hy = yDegrees * math::Deg2Rad * 0.5f;
    const Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    const Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    return qy * qx;
}

Quaternion Quaternion::Roll(float zDegrees) {
    const float hz = zDegrees * math::Deg2Rad * 0.5f;
    return {0.0f, 0.0f, std::sin(hz), std::cos(hz)};
}

Vector3 Quaternion::EulerAngles() const {
    // Work in double: near straight up or down the useful terms are small differences.
    double qx = x, qy = y, qz = z, qw = w;
    const double length = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (length == 0.0)
        return Vector3::Zero();
    qx /= length;
    qy /= length;
    qz /= length;
    qw /= length;

    // Entries of the rotation matrix Ry * Rx * Rz that pin down each angle.
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m12 = 2.0 * (qy * qz - qw * qx); // -sin(pitch)
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m20 = 2.0 * (qx * qz - qw * qy);

    const double cosPitch = std::hypot(m10, m11);
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch > 1e-6) { // closer than that to vertical is beyond float precision anyway
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Straight up or down, yaw and roll turn about the same axis: give it all to yaw.
        yaw = std::atan2(-m20, m00);
    }
    return {WrapDegrees(pitch * DegreesPerRadian), WrapDegrees(yaw * DegreesPerRadian),
            WrapDegrees(roll * DegreesPerRadian)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = axis.Normalized();
    if (unit == Vector3::Zero())
        return Identity();
    const float half = degrees * math::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::Zero())
        return Identity();
    const Vector3 right = Vector3::Cross(up.Normalized(), f).Normalized();
    if (right == Vector3::Zero()) // up is zero or along forward: any roll is as good
        return FromToRotation(Vector3::Forward(), f);
    return FromBasis(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero())
        return Identity();
    const float cosine = Vector3::Dot(a, b);
    if (cosine < -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis square to from.
        Vector3 axis = Vector3::Cross(a, Vector3::Right());
        if (axis.SqrMagnitude() < 1e-6f)
            axis = Vector3::Cross(a, Vector3::Up());
        axis = axis.Normalized();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // (cross, 1 + cos) is the rotation by the full angle, scaled; normalising halves it.
    const Vector3 cross = Vector3::Cross(a, b);
    return Quaternion{cross.x, cross.y, cross.z, 1.0f + cosine}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, math::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    a = a.Normalized();
    b = NearSide(a, b.Normalized());
    const float cosine = std::min(Dot(a, b), 1.0f);
    if (cosine > 0.9995f) // nearly the same: the arc is a straight line at float precision
        return Blend(a, 1.0f - t, b, t).Normalized();
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    return Blend(a, std::sin((1.0f - t) * angle) / sine, b, std::sin(t * angle) / sine)
        .Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = math::Clamp01(t);
    a = a.Normalized();
    b = NearSide(a, b.Normalized());
    return Blend(a, 1.0f - t, b, t).Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegrees >= angle)
        return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const Quaternion turn = a.Normalized().Inverse() * b.Normalized();
    const float sine = std::sqrt(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z);
    // atan2 stays accurate for small turns, where acos of the dot product loses them.
    return 2.0f * std::atan2(sine, std::fabs(turn.w)) * math::Rad2Deg;
}

std::ostream& operator<<(std::ostream& out, Quaternion q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

} // namespace engine
