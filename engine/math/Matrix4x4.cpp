/*
 * Builds, multiplies and inverts 4x4 matrices stored column by column and applied to column
 * vectors, so in a * b the right factor acts first. LookAt and Perspective share one convention:
 * what lies ahead of the camera has negative z in view space. The determinant, the invertibility
 * test and the inverse expand over the same 2x2 minors, worked out in double and narrowed to float
 * at the end. Bad camera arguments log an error and give the identity, while inverting a singular
 * matrix gives a default-constructed one without logging.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/core/Log.h"

#include <cmath>
#include <ostream>

namespace engine {

namespace {

/// The 2x2 minors of the top two and bottom two rows, shared by the determinant and inverse.
struct Minors {
    // Entries 0 to 5 belong to the column pairs 01, 02, 03, 12, 13 and 23, in both arrays; the
    // determinant and the inverse depend on this order.
    double top[6];
    double bottom[6];
};

Minors MinorsOf(const Matrix4x4& a) {
    // Widened before multiplying: the product of two floats fits a double exactly, so rounding
    // starts only at the subtraction.
    auto e = [&a](int row, int column) { return static_cast<double>(a.At(row, column)); };
    Minors minors{};
    minors.top[0] = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    minors.top[1] = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    minors.top[2] = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    minors.top[3] = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    minors.top[4] = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    minors.top[5] = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    minors.bottom[0] = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    minors.bottom[1] = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    minors.bottom[2] = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    minors.bottom[3] = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    minors.bottom[4] = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    minors.bottom[5] = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    return minors;
}

double DeterminantOf(const Minors& n) {
    const double* s = n.top;
    const double* c = n.bottom;
    // Each top minor meets the bottom minor of the two remaining columns, so index i pairs with 5
    // - i. A diagonal of 2, 3, 4, 5 has s[0] = 6 and c[5] = 20, giving 120.
    return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
}

} // namespace

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // The formulas below give a pure rotation only for a unit quaternion; another length would
    // distort the axes.
    const Quaternion q = rotation.Normalized();
    // A quarter turn about z has z = w = 0.7071, so zz = wz = 0.5 and column 0 becomes (0, 1, 0)
    // times scale.x: the x axis turns onto y.
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 result;
    // Each column is a rotated basis axis, stretched by its scale.
    result.At(0, 0) = (1.0f - 2.0f * (yy + zz)) * scale.x;
    result.At(1, 0) = 2.0f * (xy + wz) * scale.x;
    result.At(2, 0) = 2.0f * (xz - wy) * scale.x;
    result.At(0, 1) = 2.0f * (xy - wz) * scale.y;
    result.At(1, 1) = (1.0f - 2.0f * (xx + zz)) * scale.y;
    result.At(2, 1) = 2.0f * (yz + wx) * scale.y;
    result.At(0, 2) = 2.0f * (xz + wy) * scale.z;
    result.At(1, 2) = 2.0f * (yz - wx) * scale.z;
    result.At(2, 2) = (1.0f - 2.0f * (xx + yy)) * scale.z;
    result.At(0, 3) = position.x;
    result.At(1, 3) = position.y;
    result.At(2, 3) = position.z;
    result.At(3, 3) = 1.0f;
    return result;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float near, float far) {
    // A NaN argument fails these comparisons as well, so it is reported here instead of spreading
    // through the matrix.
    ENGINE_REQUIRE_OR(fovYDegrees > 0.0f && fovYDegrees < 180.0f,
                      "Perspective: the vertical field of view must be between 0 and 180 degrees",
                      Identity());
    ENGINE_REQUIRE_OR(aspect > 0.0f,
                      "Perspective: the aspect ratio (width / height) must be positive",
                      Identity());
    ENGINE_REQUIRE_OR(near > 0.0f && far > near,
                      "Perspective: near must be positive and far must lie beyond it", Identity());
    // The cotangent of half the angle: 90 degrees gives 1, and a narrower view gives more, which
    // magnifies.
    const float focal = 1.0f / std::tan(fovYDegrees * math::Deg2Rad * 0.5f);
    Matrix4x4 result;
    result.At(0, 0) = focal / aspect;
    result.At(1, 1) = focal;
    // These two cells map depth to -1..1 once divided by w. With near 1 and far 3 they are -2 and
    // -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
    result.At(2, 2) = (far + near) / (near - far);
    result.At(2, 3) = 2.0f * far * near / (near - far);
    // Puts -z into w, so the later division by w shrinks distant points.
    result.At(3, 2) = -1.0f;
    return result;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    const Vector3 forward = (target - eye).Normalized();
    ENGINE_REQUIRE_OR(forward != Vector3::Zero(),
                      "LookAt: the camera position and its target are the same point; move the "
                      "target away from the camera",
                      Identity());
    // The operand order sets the handedness: up (0, 1, 0) and forward (0, 0, 1) give right (1, 0,
    // 0). With the negated forward row below, the view mirrors the world's z axis; swapping the
    // operands would flip the picture.
    Vector3 right = Vector3::Cross(up.Normalized(), forward).Normalized();
    if (right == Vector3::Zero()) {
        // Looking straight along up: any screen roll will do, so take one that is square to it.
        const Vector3 other = std::fabs(forward.y) < 0.9f ? Vector3::Up() : Vector3::Forward();
        right = Vector3::Cross(other, forward).Normalized();
    }
    // Already of unit length, since forward and right are perpendicular unit vectors.
    const Vector3 screenUp = Vector3::Cross(forward, right);
    Matrix4x4 result = Identity();
    const Vector3 rows[3] = {right, screenUp, -forward};
    for (int row = 0; row < 3; ++row) {
        result.At(row, 0) = rows[row].x;
        result.At(row, 1) = rows[row].y;
        result.At(row, 2) = rows[row].z;
        // Cancels the eye's own position along this axis, so the eye itself maps to the origin.
        result.At(row, 3) = -Vector3::Dot(rows[row], eye);
    }
    return result;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
    // A w of 1 lets the translation column take part.
    const Vector4 mapped = *this * Vector4::FromXYZ(point, 1.0f);
    // No division is possible here, so the undivided coordinates are returned.
    if (mapped.w == 0.0f)
        return mapped.XYZ();
    return mapped.XYZ() / mapped.w;
}

float Matrix4x4::Determinant() const {
    return static_cast<float>(DeterminantOf(MinorsOf(*this)));
}

bool Matrix4x4::Invertible() const {
    const double det = DeterminantOf(MinorsOf(*this));
    // The product of the column lengths bounds |det|; a tiny ratio means the columns are all but
    // dependent, whatever the overall scale.
    double bound = 1.0;
    for (int column = 0; column < 4; ++column)
        bound *= static_cast<double>(Column(column).Magnitude());
    // The strict comparison also rejects a zero column, where both sides are 0. Uniform scaling by
    // 0.001 has a determinant of 1e-9 but an equal bound, so it passes.
    return std::isfinite(det) && std::fabs(det) > 1e-6 * bound;
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Nothing is logged, so a caller that must tell this case apart asks Invertible first.
    if (!Invertible())
        return Matrix4x4{};
    const Minors minors = MinorsOf(*this);
    const double* s = minors.top;
    const double* c = minors.bottom;
    const double inv = 1.0 / DeterminantOf(minors);
    auto e = [this](int row, int column) { return static_cast<double>(At(row, column)); };
    // The adjugate, already transposed: the cell at (row, column) is the cofactor of (column,
    // row). The first two columns use the bottom minors, the last two the top ones. For a diagonal
    // of 2, 3, 4, 5 the first cell is 3 * 20 = 60, and 60 / 120 gives 0.5.
    const double cells[4][4] = {
        {e(1, 1) * c[5] - e(1, 2) * c[4] + e(1, 3) * c[3],
         -e(0, 1) * c[5] + e(0, 2) * c[4] - e(0, 3) * c[3],
         e(3, 1) * s[5] - e(3, 2) * s[4] + e(3, 3) * s[3],
         -e(2, 1) * s[5] + e(2, 2) * s[4] - e(2, 3) * s[3]},
        {-e(1, 0) * c[5] + e(1, 2) * c[2] - e(1, 3) * c[1],
         e(0, 0) * c[5] - e(0, 2) * c[2] + e(0, 3) * c[1],
         -e(3, 0) * s[5] + e(3, 2) * s[2] - e(3, 3) * s[1],
         e(2, 0) * s[5] - e(2, 2) * s[2] + e(2, 3) * s[1]},
        {e(1, 0) * c[4] - e(1, 1) * c[2] + e(1, 3) * c[0],
         -e(0, 0) * c[4] + e(0, 1) * c[2] - e(0, 3) * c[0],
         e(3, 0) * s[4] - e(3, 1) * s[2] + e(3, 3) * s[0],
         -e(2, 0) * s[4] + e(2, 1) * s[2] - e(2, 3) * s[0]},
        {-e(1, 0) * c[3] + e(1, 1) * c[1] - e(1, 2) * c[0],
         e(0, 0) * c[3] - e(0, 1) * c[1] + e(0, 2) * c[0],
         -e(3, 0) * s[3] + e(3, 1) * s[1] - e(3, 2) * s[0],
         e(2, 0) * s[3] - e(2, 1) * s[1] + e(2, 2) * s[0]},
    };
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result.At(row, column) = static_cast<float>(cells[row][column] * inv);
    return result;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result.At(column, row) = At(row, column);
    return result;
}

bool Matrix4x4::ApproxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > eps)
            return false;
    return true;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // Column by column, the four rows side by side so that they fill one vector register;
    // each sum keeps the order 0 + a0·b0 + a1·b1 + a2·b2 + a3·b3, bit for bit.
    Matrix4x4 result;
    for (int column = 0; column < 4; ++column) {
        // Column 2 of b, for example, starts at m[8].
        const float* bColumn = b.m + column * 4;
        float* out = result.m + column * 4;
        for (int row = 0; row < 4; ++row)
            out[row] = 0.0f + a.m[row] * bColumn[0];
        // Starts at 1 because the loop above has already written the k = 0 term; reordering the
        // additions could change the rounding.
        for (int k = 1; k < 4; ++k)
            for (int row = 0; row < 4; ++row)
                out[row] += a.m[k * 4 + row] * bColumn[k];
    }
    return result;
}

// Weights the columns by the vector's parts, so w = 1 adds the translation in full and w = 0
// leaves it out, as a direction needs.
Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    return a.Column(0) * v.x + a.Column(1) * v.y + a.Column(2) * v.z + a.Column(3) * v.w;
}

// Exact comparison: 0 equals -0, and a matrix holding a NaN does not equal itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i])
            return false;
    return true;
}

// Prints row by row, unlike the storage order, with all four bracketed rows on one line.
std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix) {
    for (int row = 0; row < 4; ++row) {
        out << (row == 0 ? "[" : " [");
        for (int column = 0; column < 4; ++column)
            out << (column == 0 ? "" : ", ") << matrix.At(row, column);
        out << ']';
    }
    return out;
}

} // namespace engine
