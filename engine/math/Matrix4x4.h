#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <iosfwd>

namespace engine {

/// A 4x4 transform, column-major: m[column * 4 + row], so m[12..14] hold the translation.
/// Matrices act on column vectors: (a * b) * p applies b first.
struct Matrix4x4 {
    float m[16] = {};

    static constexpr Matrix4x4 Identity() {
        return {{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f,
                 0.0f, 1.0f}};
    }
    /// Scales, then rotates, then moves to position.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    /// A projection to OpenGL clip space (-1..1 on every axis) for a view looking down -z,
    /// as LookAt builds. fovY is the full vertical angle in degrees; near and far are positive
    /// distances. Bad arguments are logged and give Identity.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float near, float far);
    /// The view transform of a camera at eye facing target. In view space the camera looks down
    /// -z with +x to the right of the screen and +y up; what is to the world's right (as
    /// Quaternion::LookRotation sees it) stays on the screen's right. This mirrors z, so the view
    /// has determinant -1. eye == target is logged and gives Identity.
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::Up());

    constexpr float& At(int row, int column) { return m[column * 4 + row]; }
    constexpr float At(int row, int column) const { return m[column * 4 + row]; }
    constexpr Vector4 Column(int column) const {
        return {m[column * 4], m[column * 4 + 1], m[column * 4 + 2], m[column * 4 + 3]};
    }
    constexpr Vector3 Translation() const { return {m[12], m[13], m[14]}; }

    /// Maps a point, dividing by the resulting w (so projections work); w == 0 is left undivided.
    Vector3 MultiplyPoint(Vector3 point) const;
    /// Maps a direction: rotation and scale only, no translation.
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    float Determinant() const;
    /// False when the matrix is singular, or so near it that float precision cannot invert it.
    bool Invertible() const;
    /// The inverse; a matrix that is not Invertible() gives the all-zero matrix.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;

    /// Component-wise comparison within eps.
    static bool ApproxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps = math::Epsilon);
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

/// Prints row by row.
std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix);

} // namespace engine
