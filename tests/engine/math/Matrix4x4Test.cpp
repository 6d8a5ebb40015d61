/*
 * Checks the 4x4 matrix against results worked out separately: placements against quaternion and
 * vector math, products against plain sums, and projections and views against points whose image
 * is known. The fixture supplies repeatable random placements, and Of turns one into a matrix.
 * Where rounding is expected the comparisons use Near with a tolerance; equality and the product's
 * entries are checked exactly. Singular matrices and bad camera arguments have defined fallback
 * results, which are tested as well.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"

#include "NearlyEqual.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using mathtest::Near;

struct Transform {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

/// Random placements with uneven, sometimes mirrored, scale.
class Matrix4x4Test : public ::testing::Test {
protected:
    Transform NextTransform() {
        // Sizes stay at 0.2 or above, so no placement is close to singular and the inverse tests
        // can require every one to invert. Braces evaluate left to right, which keeps the order of
        // the random draws fixed.
        Vector3 scale{random_.Range(0.2f, 5.0f), random_.Range(0.2f, 5.0f),
                      random_.Range(0.2f, 5.0f)};
        // A negative scale on one axis mirrors the placement and makes its determinant negative.
        if (random_.Range(0, 4) == 0)
            scale.y = -scale.y;
        return {random_.InsideUnitSphere() * 50.0f, random_.RandomRotation(), scale};
    }
    static Matrix4x4 Of(const Transform& t) {
        return Matrix4x4::TRS(t.position, t.rotation, t.scale);
    }

    // GoogleTest builds a new fixture for each test, so with a fixed seed every test sees the same
    // sequence whatever ran before it.
    Random random_{2024};
};

TEST_F(Matrix4x4Test, TRSScalesThenRotatesThenMoves) {
    for (int i = 0; i < 100; ++i) {
        const Transform t = NextTransform();
        const Matrix4x4 m = Of(t);
        const Vector3 p = random_.InsideUnitSphere() * 10.0f;
        // Scaling after the rotation would shear an uneven scale, so the order matters.
        // MultiplyVector, checked next, applies the same steps without the move.
        const Vector3 expected = t.rotation * Vector3::Scale(t.scale, p) + t.position;
        EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-3f));
        EXPECT_TRUE(Near(m.MultiplyVector(p), t.rotation * Vector3::Scale(t.scale, p), 1e-3f));
        EXPECT_EQ(m.Translation(), t.position);
        // A rotation has determinant 1 and the move adds nothing, leaving the product of the
        // scales, sign included. The tolerance is relative, with a small floor for tiny products.
        EXPECT_NEAR(m.Determinant(), t.scale.x * t.scale.y * t.scale.z,
                    1e-4f * std::fabs(t.scale.x * t.scale.y * t.scale.z) + 1e-5f);
    }
}

TEST_F(Matrix4x4Test, IsColumnMajorWithTheTranslationInTheLastColumn) {
    const Matrix4x4 m = Matrix4x4::TRS({7, 8, 9}, Quaternion::Identity(), {2, 3, 4});
    EXPECT_EQ(m.m[0], 2.0f);
    EXPECT_EQ(m.m[5], 3.0f);
    EXPECT_EQ(m.m[10], 4.0f);
    EXPECT_EQ(m.m[12], 7.0f);
    EXPECT_EQ(m.m[13], 8.0f);
    EXPECT_EQ(m.m[14], 9.0f);
    EXPECT_EQ(m.m[15], 1.0f);
    // Entry (row, column) sits at m[column * 4 + row], so row 0 of column 3 is m[12].
    EXPECT_EQ(m.At(0, 3), 7.0f);
    EXPECT_EQ(m.Column(3), (Vector4{7, 8, 9, 1}));
}

TEST_F(Matrix4x4Test, ProductAppliesTheRightHandSideFirst) {
    for (int i = 0; i < 50; ++i) {
        const Matrix4x4 a = Of(NextTransform());
        const Matrix4x4 b = Of(NextTransform());
        const Vector3 p = random_.InsideUnitSphere() * 10.0f;
        const Vector3 expected = a.MultiplyPoint(b.MultiplyPoint(p));
        // The error grows with the size of the result, so the tolerance does too.
        EXPECT_TRUE(
            Near((a * b).MultiplyPoint(p), expected, 2e-3f * (1.0f + expected.Magnitude())));
    }
    const Matrix4x4 m = Of(NextTransform());
    // Exact, because multiplying by 1 and adding zeros does not round.
    EXPECT_EQ(m * Matrix4x4::Identity(), m);
    EXPECT_EQ(Matrix4x4::Identity() * m, m);
}

// Equal as numbers entry by entry: a difference in any one entry counts, a zero's sign does
// not, and a matrix holding a NaN equals nothing (a placement gone wrong is always pushed).
TEST_F(Matrix4x4Test, EqualityComparesEveryEntryAsANumber) {
    const Matrix4x4 base = Of(NextTransform());
    EXPECT_TRUE(base == base);
    for (int i = 0; i < 16; ++i) {
        Matrix4x4 other = base;
        // The next representable float is the smallest possible change, so a comparison with any
        // tolerance would fail here.
        other.m[i] = std::nextafter(other.m[i], 1e9f);
        EXPECT_FALSE(base == other) << i;
        Matrix4x4 withNan = base;
        withNan.m[i] = std::nanf("");
        // Comparing the matrix with itself also catches shortcuts: comparing addresses or raw
        // bytes would call these equal.
        EXPECT_FALSE(withNan == withNan) << i;
    }
    Matrix4x4 positiveZero = base;
    Matrix4x4 negativeZero = base;
    positiveZero.m[3] = 0.0f;
    negativeZero.m[3] = -0.0f;
    EXPECT_TRUE(positiveZero == negativeZero);
}

// Every entry is the row-by-column sum taken in order, bit for bit: placements computed
// through the product never drift from one build of the product to another.
TEST_F(Matrix4x4Test, ProductEntriesAreTheOrderedRowByColumnSums) {
    for (int i = 0; i < 50; ++i) {
        Matrix4x4 a;
        Matrix4x4 b;
        for (int k = 0; k < 16; ++k) {
            a.m[k] = random_.Range(-100.0f, 100.0f);
            b.m[k] = random_.Range(-100.0f, 100.0f);
        }
        // Signed zeros are planted so that a product which skips the starting 0 or some of the
        // terms can show up as a zero of the wrong sign.
        a.m[5] = -0.0f;
        b.m[2] = -0.0f;
        const Matrix4x4 product = a * b;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                float sum = 0.0f;
                // Float addition is not associative, so the terms are added from k = 0 to 3,
                // starting at 0; another order could differ in the last bit.
                for (int k = 0; k < 4; ++k)
                    sum += a.At(row, k) * b.At(k, column);
                // EXPECT_EQ treats 0 and -0 as equal, so the sign is compared separately.
                EXPECT_EQ(std::signbit(product.At(row, column)), std::signbit(sum));
                EXPECT_EQ(product.At(row, column), sum) << row << ", " << column;
            }
    }
}

TEST_F(Matrix4x4Test, InverseTimesMatrixIsIdentity) {
    for (int i = 0; i < 100; ++i) {
        const Matrix4x4 m = Of(NextTransform());
        ASSERT_TRUE(m.Invertible());
        const Matrix4x4 inverse = m.Inverse();
        // Checked on both sides, since rounding affects the two products differently.
        EXPECT_TRUE(Near(inverse * m, Matrix4x4::Identity(), 1e-4f)) << m;
        EXPECT_TRUE(Near(m * inverse, Matrix4x4::Identity(), 1e-4f)) << m;
    }
}

TEST_F(Matrix4x4Test, InvertsProjectionsToo) {
    // The right-hand factor acts first: world to view, then view to clip space.
    const Matrix4x4 viewProjection = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.1f, 100) *
                                     Matrix4x4::LookAt({3, 4, -10}, {0, 1, 0});
    ASSERT_TRUE(viewProjection.Invertible());
    EXPECT_TRUE(Near(viewProjection.Inverse() * viewProjection, Matrix4x4::Identity(), 1e-4f));
    // A clip-space point goes back to where it came from.
    const Vector3 world{1, 2, 3};
    // MultiplyPoint divides by w, so this is the projected point. The way back still works,
    // because homogeneous points that differ only by a factor are the same point after the
    // division.
    const Vector3 clip = viewProjection.MultiplyPoint(world);
    EXPECT_TRUE(Near(viewProjection.Inverse().MultiplyPoint(clip), world, 1e-3f));
}

TEST_F(Matrix4x4Test, SingularMatricesAreNotInvertible) {
    // A y scale of 0 flattens space onto a plane, and that cannot be undone.
    const Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 0, 1});
    EXPECT_FALSE(flat.Invertible());
    // The fallback is a default-constructed matrix, which is itself not invertible, so test
    // Invertible before relying on Inverse.
    EXPECT_EQ(flat.Inverse(), Matrix4x4{});
    EXPECT_FALSE(Matrix4x4{}.Invertible());

    Matrix4x4 repeatedColumn = Matrix4x4::Identity();
    // No column here is all zeros, so looking for an empty column would not be enough to find the
    // dependence.
    repeatedColumn.At(0, 1) = 1.0f;
    repeatedColumn.At(1, 1) = 0.0f; // column 1 now equals column 0
    EXPECT_FALSE(repeatedColumn.Invertible());

    // Small is not singular: a tiny uniform scale inverts fine.
    const Matrix4x4 tiny = Matrix4x4::TRS({}, Quaternion::Identity(), {1e-3f, 1e-3f, 1e-3f});
    // The determinant is about 1e-9, so a fixed cutoff on its size could wrongly reject this
    // matrix.
    ASSERT_TRUE(tiny.Invertible());
    EXPECT_TRUE(Near(tiny.Inverse() * tiny, Matrix4x4::Identity(), 1e-5f));
}

TEST_F(Matrix4x4Test, TransposeSwapsRowsAndColumns) {
    Matrix4x4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = static_cast<float>(i);
    const Matrix4x4 t = m.Transpose();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(t.At(row, column), m.At(column, row));
    EXPECT_EQ(t.Transpose(), m);
    // For a rotation the transpose is the inverse.
    const Matrix4x4 r = Matrix4x4::TRS({}, Quaternion::Euler(30, 60, 90), Vector3::One());
    EXPECT_TRUE(Near(r.Transpose(), r.Inverse(), 1e-6f));
}

TEST_F(Matrix4x4Test, PerspectiveMapsTheViewVolumeToClipSpace) {
    const float nearPlane = 0.5f;
    const float farPlane = 50.0f;
    const float aspect = 2.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(90, aspect, nearPlane, farPlane);
    // The view looks down -z; with a 90 degree field of view the top edge at depth d is y = d.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -nearPlane}), Vector3{0, 0, -1}, 1e-5f));
    // Depth runs from -1 at the near plane to 1 at the far plane.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -farPlane}), Vector3{0, 0, 1}, 1e-4f));
    // At depth 10 the half height is 10 * tan(45) = 10, so y = 10 maps to 1; with aspect 2 the
    // half width is 20, so x = 20 maps to 1 below. The expected z comes from the matrix itself,
    // since depth is not linear in distance.
    EXPECT_TRUE(
        Near(p.MultiplyPoint({0, 10, -10}), Vector3{0, 1, p.MultiplyPoint({0, 0, -10}).z}, 1e-5f));
    EXPECT_TRUE(
        Near(p.MultiplyPoint({20, 0, -10}), Vector3{1, 0, p.MultiplyPoint({0, 0, -10}).z}, 1e-5f));
    // w holds the distance in front of the camera, which MultiplyPoint divides by.
    EXPECT_FLOAT_EQ((p * Vector4{0, 0, -10, 1}).w, 10.0f);
}

TEST_F(Matrix4x4Test, PerspectiveRejectsBadArguments) {
    struct Bad {
        float fov, aspect, nearPlane, farPlane;
    };
    // Each case breaks one rule: a field of view strictly between 0 and 180, a positive aspect, a
    // positive near plane and a far plane beyond it.
    for (const Bad& bad : {Bad{0, 1, 0.1f, 10}, Bad{180, 1, 0.1f, 10}, Bad{60, 0, 0.1f, 10},
                           Bad{60, 1, 0, 10}, Bad{60, 1, 10, 10}, Bad{60, 1, 10, 1}}) {
        LogCapture log;
        EXPECT_EQ(Matrix4x4::Perspective(bad.fov, bad.aspect, bad.nearPlane, bad.farPlane),
                  Matrix4x4::Identity());
        EXPECT_TRUE(log.Contains("Perspective", LogLevel::Error));
    }
}

TEST_F(Matrix4x4Test, LookAtPutsTheTargetStraightAheadDownMinusZ) {
    const Vector3 eye{2, 5, -8};
    const Vector3 target{-1, 1, 4};
    const Matrix4x4 view = Matrix4x4::LookAt(eye, target);
    const float distance = Vector3::Distance(eye, target);
    // The eye becomes the origin of view space, and the target lies at its full distance along -z,
    // so the view neither scales nor skews.
    EXPECT_TRUE(Near(view.MultiplyPoint(eye), Vector3::Zero(), 1e-5f));
    EXPECT_TRUE(Near(view.MultiplyPoint(target), Vector3{0, 0, -distance}, 1e-4f));

    // The camera's right and up, as LookRotation places them, land on the screen's +x and +y.
    const Quaternion facing = Quaternion::LookRotation(target - eye);
    EXPECT_TRUE(Near(view.MultiplyVector(facing * Vector3::Right()), Vector3::Right(), 1e-5f));
    EXPECT_TRUE(Near(view.MultiplyVector(facing * Vector3::Up()), Vector3::Up(), 1e-5f));
    EXPECT_GT(view.MultiplyVector(Vector3::Up()).y, 0.0f);
    EXPECT_LT(view.Determinant(), 0.0f); // the z mirror between world and view

    // A camera at the origin facing Forward sees the world's right on the screen's right.
    const Matrix4x4 plain = Matrix4x4::LookAt(Vector3::Zero(), Vector3::Forward());
    EXPECT_TRUE(Near(plain.MultiplyPoint({1, 0, 5}), Vector3{1, 0, -5}, 1e-6f));
}

TEST_F(Matrix4x4Test, LookAtStraightDownAndAtItselfStayFinite) {
    // The view direction is parallel to the world's up, so their cross product is zero and gives
    // no right axis; LookAt has to find one another way.
    const Matrix4x4 down = Matrix4x4::LookAt({0, 10, 0}, Vector3::Zero());
    EXPECT_TRUE(down.Invertible());
    EXPECT_TRUE(Near(down.MultiplyPoint(Vector3::Zero()), Vector3{0, 0, -10}, 1e-5f));

    LogCapture log;
    // With eye and target equal there is no direction to face, so the result is the identity and
    // an error is logged.
    EXPECT_EQ(Matrix4x4::LookAt({1, 2, 3}, {1, 2, 3}), Matrix4x4::Identity());
    EXPECT_TRUE(log.Contains("LookAt", LogLevel::Error));
}

} // namespace
} // namespace engine
