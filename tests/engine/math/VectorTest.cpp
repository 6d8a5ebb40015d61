/*
 * Checks the vector types through small inputs whose answers can be worked out by hand, and
 * through identities that must hold for less tidy ones. EXPECT_EQ is used where float arithmetic
 * gives the exact result or a function must return its target unchanged; Near and EXPECT_NEAR take
 * over once square roots or divisions round. Vector3 gets the fullest treatment, with Vector2 and
 * Vector4 sampled beside it. Zero vectors recur, because normalizing, projecting and measuring
 * angles would otherwise divide by a length of 0.
 */
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include "NearlyEqual.h"

#include <gtest/gtest.h>

#include <sstream>

namespace engine {
namespace {

using mathtest::Near;

TEST(VectorTest, ArithmeticKeepsComponentsApart) {
    // Distinct components catch one axis being read in place of another.
    EXPECT_EQ((Vector2{1, 2} + Vector2{10, 20}), (Vector2{11, 22}));
    EXPECT_EQ((Vector2{1, 2} - Vector2{10, 20}), (Vector2{-9, -18}));
    EXPECT_EQ((Vector2{1, 2} * Vector2{3, 4}), (Vector2{3, 8}));
    EXPECT_EQ((Vector2{6, 8} / 2.0f), (Vector2{3, 4}));
    EXPECT_EQ(-(Vector2{1, -2}), (Vector2{-1, 2}));
    EXPECT_EQ((Vector3{1, 2, 3} + Vector3{10, 20, 30}), (Vector3{11, 22, 33}));
    EXPECT_EQ((Vector3{1, 2, 3} - Vector3{10, 20, 30}), (Vector3{-9, -18, -27}));
    EXPECT_EQ((2.0f * Vector3{1, 2, 3}), (Vector3{2, 4, 6}));
    EXPECT_EQ((Vector3{2, 6, 12} / Vector3{2, 3, 4}), (Vector3{1, 2, 3}));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), (Vector3{4, 10, 18}));
    EXPECT_EQ((Vector4{1, 2, 3, 4} * Vector4{2, 3, 4, 5}), (Vector4{2, 6, 12, 20}));
    EXPECT_EQ((Vector4{1, 2, 3, 4} - Vector4{4, 3, 2, 1}), (Vector4{-3, -1, 1, 3}));

    // Runs the compound operators in a chain, each using the previous result: (2, 3, 4), (4, 6,
    // 8), (4, 5, 6), then (2, 2.5, 3).
    Vector3 v{1, 2, 3};
    v += {1, 1, 1};
    v *= 2.0f;
    v -= {0, 1, 2};
    v /= 2.0f;
    EXPECT_EQ(v, (Vector3{2, 2.5f, 3}));
    // Equality has to notice a difference of 0.0001, so it cannot stand in for a tolerant
    // comparison.
    EXPECT_NE(v, (Vector3{2, 2.5f, 3.0001f}));

    EXPECT_EQ(Vector3::Min({1, 5, -2}, {3, -1, 0}), (Vector3{1, -1, -2}));
    EXPECT_EQ(Vector3::Max({1, 5, -2}, {3, -1, 0}), (Vector3{3, 5, 0}));
    EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
    EXPECT_FLOAT_EQ(Vector4::Dot({1, 2, 3, 4}, {4, -5, 6, 1}), 16.0f);
}

// Crossing two axes in the cyclic order right, up, forward gives the third; swapping the operands
// would flip the sign.
TEST(VectorTest, DirectionsAndCrossFollowTheWorldAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    EXPECT_EQ(-Vector3::Forward(), Vector3::Back());
    EXPECT_EQ(-Vector3::Up(), Vector3::Down());
    EXPECT_EQ(-Vector3::Right(), Vector3::Left());
    EXPECT_EQ(-Vector2::Right(), Vector2::Left());
    EXPECT_EQ(-Vector2::Up(), Vector2::Down());
}

TEST(VectorTest, ConvertsBetweenPlaneAndWorld) {
    EXPECT_EQ(Vector3::FromXY({1, 2}), (Vector3{1, 2, 0}));
    EXPECT_EQ(Vector3::FromXY({1, 2}, 5), (Vector3{1, 2, 5}));
    EXPECT_EQ((Vector3{1, 2, 3}.XY()), (Vector2{1, 2}));
    EXPECT_EQ(Vector4::FromXYZ({1, 2, 3}, 1).XYZ(), (Vector3{1, 2, 3}));
}

TEST(VectorTest, NormalizedHasUnitLengthAndZeroStaysZero) {
    for (Vector3 v : {Vector3{3, 4, 0}, Vector3{-1e-3f, 0, 0}, Vector3{1e4f, -2e4f, 3e4f}}) {
        EXPECT_NEAR(v.Normalized().Magnitude(), 1.0f, 1e-6f) << v;
        // Length alone would also accept a vector pointing the wrong way, so the direction is
        // checked too.
        EXPECT_GT(Vector3::Dot(v.Normalized(), v), 0.0f) << v;
    }
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    // A vector this short counts as zero, while the one of length 1e-3 above is still normalized.
    // Callers therefore have to expect a zero result from tiny inputs as well as from exact zeros.
    EXPECT_EQ((Vector3{1e-7f, 0, 0}.Normalized()), Vector3::Zero());
    EXPECT_EQ(Vector2::Zero().Normalized(), Vector2::Zero());
    EXPECT_TRUE(Near(Vector2{3, 4}.Normalized(), Vector2{0.6f, 0.8f}, 1e-6f));
    EXPECT_EQ(Vector4::Zero().Normalized(), Vector4::Zero());
    EXPECT_NEAR((Vector4{1, 2, 3, 4}.Normalized().Magnitude()), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
}

struct AngleCase {
    Vector3 from;
    Vector3 to;
    float degrees;
};

TEST(VectorTest, AngleBetweenDirections) {
    const AngleCase cases[] = {
        {Vector3::Right(), Vector3::Up(), 90.0f},
        {Vector3::Right(), Vector3::Left(), 180.0f},
        {Vector3::Forward(), Vector3::Forward() * 7.0f, 0.0f},
        {{1, 0, 0}, {1, 1, 0}, 45.0f},
        {{1, 0, 0}, {1, 1e-3f, 0}, 0.0572958f}, // small angles stay accurate
        {Vector3::Zero(), Vector3::Up(), 0.0f},
    };
    for (const auto& c : cases) {
        // At 0.057 degrees the cosine is about 1 - 5e-7, and a single float rounding step there
        // shifts the angle by some 0.003 degrees. An arc cosine would miss the tolerance of 1e-4.
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, 1e-4f) << c.from << " " << c.to;
        // Dropping z keeps the expected angle in every row. The forward row becomes two zero
        // vectors, for which 0 is also the right answer.
        EXPECT_NEAR(Vector2::Angle(c.from.XY(), c.to.XY()), c.degrees, 1e-4f)
            << c.from << " " << c.to;
    }
}

TEST(VectorTest, SignedAngleMatchesTheRotationThatGetsThere) {
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Zero(), Vector2::Left()), 0);

    // Turning from by the signed angle about the axis must land on to.
    const Vector3 axis = Vector3{1, 2, -1}.Normalized();
    // The start must be perpendicular to the axis. With a part along the axis, which a turn leaves
    // in place, the angle between from and to would be smaller than the turn itself.
    const Vector3 from = Vector3::ProjectOnPlane({3, -1, 2}, axis).Normalized();
    // The angles stay inside -180 to 180, the span in which a signed angle can name a turn without
    // ambiguity.
    for (float degrees : {-170.0f, -90.0f, -10.0f, 25.0f, 120.0f, 179.0f}) {
        const Vector3 to = Quaternion::AngleAxis(degrees, axis) * from;
        const float signedAngle = Vector3::SignedAngle(from, to, axis);
        EXPECT_NEAR(signedAngle, degrees, 1e-3f);
        EXPECT_TRUE(Near(Quaternion::AngleAxis(signedAngle, axis) * from, to, 1e-5f));
    }
}

TEST(VectorTest, MoveTowardsStepsAndLandsExactly) {
    EXPECT_TRUE(
        Near(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 1.0f), Vector3{0, 0.6f, 0.8f}, 1e-6f));
    // The distance is 5, so a step of exactly 5 must already return the target itself, without
    // rounding error. Loops that wait for equality with the target depend on this.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 5.0f), (Vector3{0, 3, 4}));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 100.0f), (Vector3{0, 3, 4}));
    // With no distance left there is no direction to step in, and dividing by the distance would
    // give NaN.
    EXPECT_EQ(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 0.0f), (Vector3{1, 1, 1}));
    EXPECT_TRUE(Near(Vector2::MoveTowards({0, 0}, {3, 4}, 2.5f), Vector2{1.5f, 2.0f}, 1e-6f));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 6.0f), (Vector2{3, 4}));
    EXPECT_EQ(Vector4::MoveTowards({}, {1, 2, 3, 4}, 10.0f), (Vector4{1, 2, 3, 4}));
}

TEST(VectorTest, LerpClampsAndLerpUnclampedExtrapolates) {
    const Vector3 a{0, 10, -2};
    const Vector3 b{4, 20, 2};
    EXPECT_EQ(Vector3::Lerp(a, b, 0.25f), (Vector3{1, 12.5f, -1}));
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    // Carries on at the same rate: a + 2 * (b - a) = (0 + 8, 10 + 20, -2 + 8).
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), (Vector3{8, 30, 6}));
    EXPECT_EQ(Vector2::Lerp({0, 10}, {4, 20}, 5.0f), (Vector2{4, 20}));
    EXPECT_EQ(Vector4::Lerp({}, {4, 8, 12, 16}, 0.5f), (Vector4{2, 4, 6, 8}));
}

TEST(VectorTest, ClampMagnitudeShortensOnlyLongVectors) {
    // The length is 50 and the limit 5, so every component shrinks to a tenth and the direction
    // stays the same. The shorter vector below must come back untouched.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 30, 40}, 5.0f), Vector3{0, 3, 4}, 1e-5f));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 4}, 10.0f), (Vector3{0, 3, 4}));
    EXPECT_TRUE(Near(Vector2::ClampMagnitude({-6, 8}, 1.0f), Vector2{-0.6f, 0.8f}, 1e-6f));
}

TEST(VectorTest, ProjectionSplitsAVectorAlongAndAcrossANormal) {
    const Vector3 v{3, -4, 5};
    for (Vector3 normal : {Vector3{0, 2, 0}, Vector3{1, 1, 1}, Vector3{-3, 0.5f, 2}}) {
        const Vector3 along = Vector3::Project(v, normal);
        const Vector3 across = Vector3::ProjectOnPlane(v, normal);
        // Three properties together define the split: the parts add up to v, one is perpendicular
        // to the normal, and the other is parallel to it.
        EXPECT_TRUE(Near(along + across, v, 1e-5f)) << normal;
        EXPECT_NEAR(Vector3::Dot(across, normal), 0.0f, 1e-5f) << normal;
        EXPECT_NEAR(Vector3::Cross(along, normal).Magnitude(), 0.0f, 1e-4f) << normal;
    }
    // The normal need not have unit length. The dot product is -8 and the squared length 4, so the
    // result is -2 * (0, 2, 0). Without the division it would be (0, -16, 0).
    EXPECT_EQ(Vector3::Project(v, {0, 2, 0}), (Vector3{0, -4, 0}));
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    // With a zero normal nothing lies along it, so the whole vector counts as across and the two
    // parts still add up to v.
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Zero()), v);
    EXPECT_EQ(Vector2::Project({3, 4}, {2, 0}), (Vector2{3, 0}));
    EXPECT_EQ(Vector4::Project({1, 2, 3, 4}, {0, 0, 0, 5}), (Vector4{0, 0, 0, 4}));
}

TEST(VectorTest, ReflectMirrorsOffTheSurface) {
    EXPECT_EQ(Vector3::Reflect({1, -1, 2}, Vector3::Up()), (Vector3{1, 1, 2}));
    EXPECT_EQ(Vector2::Reflect({2, -3}, Vector2::Up()), (Vector2{2, 3}));
    EXPECT_EQ(Vector2::Reflect({2, -3}, Vector2::Left()), (Vector2{-2, -3}));
    const Vector3 n = Vector3{1, 1, 0}.Normalized();
    // The normals in this test have unit length. Here the dot product is -0.7071, and v - 2 * dot
    // * n gives (-1 + 1, 0 + 1, 0).
    EXPECT_TRUE(Near(Vector3::Reflect({-1, 0, 0}, n), Vector3{0, 1, 0}, 1e-6f));
}

TEST(VectorTest, SmoothDampClosesInWithoutPassingTheTarget) {
    const Vector3 start{-4, 2, 9};
    const Vector3 target{6, -3, 1};
    // From rest, and already rushing at the target so that it has to stop on it.
    for (Vector3 startVelocity : {Vector3::Zero(), (target - start) * 20.0f}) {
        Vector3 position = start;
        // Declared outside the frame loop, so that one variable serves all 600 calls.
        Vector3 velocity = startVelocity;
        float previousDistance = Vector3::Distance(start, target);
        for (int frame = 0; frame < 600; ++frame) {
            position = Vector3::SmoothDamp(position, target, velocity, 0.4f, 1.0f / 60.0f);
            // The dot product is negative while position is short of the target along the line of
            // approach, 0 on arrival and positive once past it.
            ASSERT_LE(Vector3::Dot(target - start, position - target), 0.0f)
                << "frame " << frame << " starting at speed " << startVelocity;
            const float distance = Vector3::Distance(position, target);
            ASSERT_LE(distance, previousDistance + 1e-6f)
                << "frame " << frame << " starting at speed " << startVelocity;
            previousDistance = distance;
        }
        EXPECT_TRUE(Near(position, target, 1e-3f));
    }

    Vector2 flat{};
    Vector2 flatVelocity{};
    const float step = 1.0f / 60.0f;
    for (int frame = 0; frame < 120; ++frame) {
        const Vector2 before = flat;
        flat = Vector2::SmoothDamp(flat, {300, -400}, flatVelocity, 0.3f, step, 10.0f);
        // The move per frame divided by the frame time is the actual speed; the extra 0.1% allows
        // for rounding.
        ASSERT_LE(Vector2::Distance(before, flat) / step, 10.0f * 1.001f) << "frame " << frame;
    }
    // At 10 units a second, two seconds cover at most 20 of the 500 units to the target. Requiring
    // more than 15 shows that the limit holds the speed down without stalling the motion.
    EXPECT_GT(flat.Magnitude(), 15.0f); // two seconds near the limit
}

TEST(VectorTest, PrintsItsComponents) {
    std::ostringstream out;
    out << Vector2{1, 2} << ' ' << Vector3{1, 2, 3} << ' ' << Vector4{1, 2, 3, 4.5f};
    // Whole numbers print without a decimal point, as streams do by default. The failure messages
    // in these tests print vectors in this form.
    EXPECT_EQ(out.str(), "(1, 2) (1, 2, 3) (1, 2, 3, 4.5)");
}

} // namespace
} // namespace engine
