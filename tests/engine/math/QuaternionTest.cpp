/*
 * Checks quaternion rotations by what they do to vectors, by comparing them with other ways of
 * building the same rotation, and by taking angles out and putting them back. Angles are in
 * degrees and Euler triples are written (x, y, z). Near goes through Quaternion::ApproxEqual,
 * which accepts q and -q alike, so it compares rotations; EXPECT_EQ uses operator==, which tells
 * the two apart, and serves where a result must land exactly. The random cases come from
 * generators with fixed seeds, so a failure repeats on the next run.
 */
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

#include "NearlyEqual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace engine {
namespace {

using mathtest::Near;
using mathtest::SameAngle;

struct TurnCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

TEST(QuaternionTest, EulerTurnsVectorsByTheRightHandRuleZThenXThenY) {
    // The first seven rows turn about one axis and fix its sign. The last three fix the order: for
    // {90, 90, 0} the x turn takes forward to down, which the y turn then leaves alone, while y
    // before x would give right.
    const TurnCase cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},
        {{-90, 0, 0}, Vector3::Forward(), Vector3::Up()},
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},
        {{0, -90, 0}, Vector3::Forward(), Vector3::Left()},
        {{0, 180, 0}, Vector3::Forward(), Vector3::Back()},
        {{0, 0, 90}, Vector3::Up(), Vector3::Left()},
        // These differ under any other order of the three turns.
        {{90, 90, 0}, Vector3::Forward(), Vector3::Down()},
        {{0, 90, 90}, Vector3::Up(), Vector3::Forward()},
        {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected, 1e-6f))
            << "Euler" << c.euler << " * " << c.input;
    }
}

// The rightmost factor acts first, so this product is the z, x, y order written as quaternions.
// Each triple has three non-zero angles, because with a zero among them some wrong orders would
// give the same result.
TEST(QuaternionTest, EulerComposesAxisTurnsAsYTimesXTimesZ) {
    for (Vector3 e : {Vector3{30, 40, 50}, Vector3{-75, 200, 10}, Vector3{5, -120, 300}}) {
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::Up()) *
                                    Quaternion::AngleAxis(e.x, Vector3::Right()) *
                                    Quaternion::AngleAxis(e.z, Vector3::Forward());
        EXPECT_TRUE(Near(Quaternion::Euler(e), composed, 1e-6f)) << e;
    }
}

// Saved rotations and tweens that turn about one axis rely on Euler being exactly the product
// of its three axis turns, worked out as (qy * qx) * qz from each half angle's sine and cosine.
TEST(QuaternionTest, EulerIsExactlyTheProductOfItsAxisTurns) {
    // Builds a turn about one axis (0 = x, 1 = y, 2 = z) without calling AngleAxis or Euler, so
    // the expected value does not depend on them. A 90 degree turn about y has a half angle of 45
    // degrees and gives y = w = 0.7071.
    auto turn = [](float degrees, int axis) {
        const float half = degrees * math::Deg2Rad * 0.5f;
        Quaternion q{0.0f, 0.0f, 0.0f, std::cos(half)};
        (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = std::sin(half);
        return q;
    };
    for (Vector3 e :
         {Vector3{0, 90, -30}, Vector3{0, 90, 30}, Vector3{30, 40, 50}, Vector3{-75, 200, 10},
          Vector3{5, -120, 300}, Vector3{-0.0f, 0, 0}, Vector3{89.99f, 0.001f, 359.9f}}) {
        // Multiplication groups from the left, giving (qy * qx) * qz. Float rounding depends on
        // the grouping, so qy * (qx * qz) could differ in the last bits and fail the exact
        // comparison below.
        const Quaternion expected = turn(e.y, 1) * turn(e.x, 0) * turn(e.z, 2);
        EXPECT_EQ(Quaternion::Euler(e), expected) << e;
        // YawPitch takes the x angle first and the y angle second, the reverse of the order in its
        // name.
        EXPECT_EQ(Quaternion::YawPitch(e.x, e.y) * Quaternion::Roll(e.z), expected) << e;
    }
}

// The x angles fed to this suite stay strictly between -90 and 90. Beyond that a second triple
// describes the same rotation, for example (100, 0, 0) and (80, 180, 180), so getting the same
// angles back could not be expected.
class EulerRoundTripTest : public ::testing::TestWithParam<Vector3> {};

TEST_P(EulerRoundTripTest, GivesBackTheSameAngles) {
    const Vector3 angles = GetParam();
    const Vector3 back = Quaternion::Euler(angles).EulerAngles();
    // Angles come back in [0, 360), with 360 itself excluded. An input of -30 therefore returns as
    // 330, which is why the comparisons below use SameAngle: the difference of 360 has a remainder
    // of 0.
    for (float component : {back.x, back.y, back.z}) {
        EXPECT_GE(component, 0.0f) << back;
        EXPECT_LT(component, 360.0f) << back;
    }
    EXPECT_TRUE(SameAngle(back.x, angles.x, 1e-3f)) << back;
    EXPECT_TRUE(SameAngle(back.y, angles.y, 1e-3f)) << back;
    EXPECT_TRUE(SameAngle(back.z, angles.z, 1e-3f)) << back;
}

INSTANTIATE_TEST_SUITE_P(
    Angles, EulerRoundTripTest,
    ::testing::Values(Vector3{0, 0, 0}, Vector3{10, 0, 0}, Vector3{0, 10, 0}, Vector3{0, 0, 10},
                      Vector3{30, 45, 60}, Vector3{-30, 45, 60}, Vector3{80, 170, -170},
                      Vector3{-85, 359, 1}, Vector3{45, 180, 180}, Vector3{0, 270, 90},
                      Vector3{89, 20, 30}, Vector3{-89.5f, 300, 200}, Vector3{12.5f, -0.5f, 0.25f}),
    [](const auto& info) {
        // (-89.5, 300, 200) -> XMinus89_5Y300Z200
        std::ostringstream text;
        text << "X" << info.param.x << "Y" << info.param.y << "Z" << info.param.z;
        std::string name;
        // GoogleTest allows only letters, digits and underscores in these names, and they must be
        // unique within the suite. The std::string(1, ch) branch makes the whole conditional a
        // std::string, so the two literals convert to it.
        for (char ch : text.str())
            name += ch == '-' ? "Minus" : ch == '.' ? "_" : std::string(1, ch);
        return name;
    });

TEST(QuaternionTest, EulerAnglesRebuildTheRotationEvenLookingStraightUpOrDown) {
    Random random(7);
    for (int i = 0; i < 200; ++i) {
        const Quaternion q = random.RandomRotation();
        // Compares rotations and not angles, since different triples can describe one rotation.
        // The rebuilt quaternion may also come out as -q, which Near accepts.
        EXPECT_TRUE(Near(Quaternion::Euler(q.EulerAngles()), q, 2e-5f)) << q;
    }
    // These sit on the poles or just beside them, where yaw and roll become hard to tell apart.
    // 270 is the -90 pole under another name, and 90.001 lies just past the pole.
    for (Vector3 e :
         {Vector3{90, 30, 40}, Vector3{-90, 30, 40}, Vector3{90, 0, 0}, Vector3{270, 10, -60},
          Vector3{89.999f, 30, 40}, Vector3{-89.9999f, 200, 5}, Vector3{90.001f, 120, 300}}) {
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.EulerAngles();
        EXPECT_TRUE(Near(Quaternion::Euler(back), q, 2e-5f)) << e << " came back as " << back;
    }
    // Straight up or down, yaw and roll are one turn; it all goes to yaw.
    EXPECT_TRUE(SameAngle(Quaternion::Euler(90, 30, 40).EulerAngles().z, 0.0f, 1e-3f));
    // At x = 90 the roll counts against the yaw: 30 and 40 merge into 30 - 40 = -10, the same as
    // 350. At x = -90 they add up to 70. In both cases roll must read 0.
    EXPECT_TRUE(SameAngle(Quaternion::Euler(-90, 30, 40).EulerAngles().z, 0.0f, 1e-3f));
}

TEST(QuaternionTest, AngleAxisTurnsAboutAnyAxis) {
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Up()), Quaternion::Euler(0, 90, 0), 1e-6f));
    // The axis need not have unit length; only its direction counts. A zero axis has no direction,
    // and the next check wants no turn at all for it, whatever the angle.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, {0, 5, 0}), Quaternion::Euler(0, 90, 0), 1e-6f));
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
    // A third of a turn about the diagonal cycles the axes.
    const Quaternion cycle = Quaternion::AngleAxis(120, {1, 1, 1});
    EXPECT_TRUE(Near(cycle * Vector3::Right(), Vector3::Up(), 1e-6f));
    EXPECT_TRUE(Near(cycle * Vector3::Up(), Vector3::Forward(), 1e-6f));
}

// A pair of directions. The LookRotation test reads it as forward and up, while the FromToRotation
// test reuses it with forward as the start and up as the destination.
struct LookCase {
    Vector3 forward;
    Vector3 up;
};

TEST(QuaternionTest, LookRotationFacesForwardAndKeepsUpNearUp) {
    const LookCase cases[] = {
        {Vector3::Forward(), Vector3::Up()}, {Vector3::Right(), Vector3::Up()},
        {Vector3::Back(), Vector3::Up()},    {{1, 1, 1}, Vector3::Up()},
        {{0, -1, 0.2f}, Vector3::Up()},      {{3, 0, -4}, {1, 1, 0}},
        {Vector3::Forward(), {0, -2, 0}}, // upside down
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        const Vector3 f = c.forward.Normalized();
        EXPECT_TRUE(Near(q * Vector3::Forward(), f, 1e-5f)) << c.forward << " up " << c.up;
        // The up argument is only a hint, as it need not be perpendicular to forward. For forward
        // (3, 0, -4) and up (1, 1, 0), f is (0.6, 0, -0.8), their dot product is 0.6, and the up
        // to expect is (0.64, 1, 0.48) before normalizing.
        const Vector3 expectedUp = Vector3::ProjectOnPlane(c.up, f).Normalized();
        EXPECT_TRUE(Near(q * Vector3::Up(), expectedUp, 1e-5f)) << c.forward << " up " << c.up;
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(
        Near(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0), 1e-6f));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

// With forward along the up axis, projecting up onto the plane across forward leaves nothing, so
// no roll can be expected. Only the facing direction is checked.
TEST(QuaternionTest, LookRotationAlongUpStillFacesForward) {
    for (Vector3 forward : {Vector3::Up(), Vector3::Down(), Vector3{0, 3, 0}}) {
        const Quaternion q = Quaternion::LookRotation(forward);
        EXPECT_TRUE(Near(q * Vector3::Forward(), forward.Normalized(), 1e-5f)) << forward;
    }
}

TEST(QuaternionTest, FromToRotationIsTheSmallestTurnBetweenDirections) {
    const LookCase cases[] = {
        {Vector3::Forward(), Vector3::Right()}, {{1, 2, 3}, {-2, 0.5f, 1}},
        {Vector3::Up(), Vector3::Up() * 4.0f},  {Vector3::Right(), Vector3::Left()},
        {Vector3::Up(), Vector3::Down()},       {{1, 1, 0}, {-1, -1, 0}},
    };
    for (const auto& c : cases) {
        const Vector3 from = c.forward;
        const Vector3 to = c.up;
        const Quaternion q = Quaternion::FromToRotation(from, to);
        EXPECT_TRUE(Near(q * from.Normalized(), to.Normalized(), 1e-5f)) << from << " -> " << to;
        // Many rotations carry from onto to, and this check singles out the smallest, whose turn
        // equals the angle between the two. For opposite directions any perpendicular axis gives
        // 180 degrees, so the test does not ask for a particular one.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(from, to), 1e-3f)
            << from << " -> " << to;
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(QuaternionTest, SlerpMovesAtConstantSpeedAlongTheShorterArc) {
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b = Quaternion::Euler(-40, 120, 5);
    EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 0.0f), a, 1e-6f));
    EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 1.0f), b, 1e-6f));
    const float total = Quaternion::Angle(a, b);
    for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
        const Quaternion mid = Quaternion::Slerp(a, b, t);
        // Constant speed means the angle covered is proportional to t. Checking the rest of the
        // way to b as well shows that mid lies on the arc between the two, not merely at the right
        // distance from a.
        EXPECT_NEAR(Quaternion::Angle(a, mid), total * t, 1e-2f) << t;
        EXPECT_NEAR(Quaternion::Angle(mid, b), total * (1.0f - t), 1e-2f) << t;
    }
    EXPECT_TRUE(Near(Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0.5f),
                     Quaternion::Euler(0, 45, 0), 1e-6f));
    // 350 and 10 degrees of yaw meet at 0, not at 180.
    EXPECT_TRUE(
        Near(Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f),
             Quaternion::Identity(), 1e-6f));
    // -b is the same rotation as b, and must give the same path.
    const Quaternion negated{-b.x, -b.y, -b.z, -b.w};
    // Negating b flips the sign of its dot product with a, so one of the two calls has to reverse
    // a sign to find the shorter arc. Without that step it would go the long way round.
    EXPECT_TRUE(Near(Quaternion::Slerp(a, negated, 0.3f), Quaternion::Slerp(a, b, 0.3f), 1e-6f));
    EXPECT_TRUE(Near(Quaternion::Lerp(a, negated, 0.3f), Quaternion::Lerp(a, b, 0.3f), 1e-6f));
}

TEST(QuaternionTest, SlerpClampsWhileSlerpUnclampedCarriesOn) {
    const Quaternion quarter = Quaternion::Euler(0, 45, 0);
    EXPECT_TRUE(Near(Quaternion::Slerp(Quaternion::Identity(), quarter, 2.0f), quarter, 1e-6f));
    // Twice the 45 degree turn is 90 when t may pass 1, while the clamped call above stops at 45.
    EXPECT_TRUE(Near(Quaternion::SlerpUnclamped(Quaternion::Identity(), quarter, 2.0f),
                     Quaternion::Euler(0, 90, 0), 1e-6f));
    EXPECT_TRUE(Near(Quaternion::Lerp(Quaternion::Identity(), quarter, -1.0f),
                     Quaternion::Identity(), 1e-6f));
}

TEST(QuaternionTest, LerpStaysUnitLengthAndHitsItsEnds) {
    const Quaternion a = Quaternion::Euler(0, 0, 0);
    const Quaternion b = Quaternion::Euler(0, 170, 0);
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
        const Quaternion q = Quaternion::Lerp(a, b, t);
        // A plain componentwise blend is too short between distant rotations: halfway from 0 to
        // 170 degrees its squared length is about 0.54, so the result has to be normalized.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f) << t;
    }
    // Blending and normalizing hits the true angle at the middle by symmetry, but not at other
    // values of t, so no angle is checked at 0.3.
    EXPECT_TRUE(Near(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 85, 0), 1e-6f));
    EXPECT_TRUE(Near(Quaternion::Lerp(a, b, 1.0f), b, 1e-6f));
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
    Random random(11);
    for (int i = 0; i < 50; ++i) {
        const Quaternion q = random.RandomRotation();
        const Vector3 v = random.InsideUnitSphere() * 10.0f;
        EXPECT_TRUE(Near(q.Inverse() * (q * v), v, 1e-5f));
        EXPECT_TRUE(Near(q * q.Inverse(), Quaternion::Identity(), 1e-6f));
    }
    // A non-unit quaternion still inverts as a quaternion.
    const Quaternion scaled{0, 0, 0, 2};
    // The inverse of w = 2 must be w = 0.5. Negating x, y and z alone would leave w = 2 and a
    // product of 4.
    EXPECT_TRUE(Near(scaled * scaled.Inverse(), Quaternion::Identity(), 1e-6f));
    // Zero length cannot be divided by, so both calls fall back to the identity. The extra
    // parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ((Quaternion{0, 0, 0, 0}.Inverse()), Quaternion::Identity());
    EXPECT_EQ((Quaternion{0, 0, 0, 0}.Normalized()), Quaternion::Identity());
}

TEST(QuaternionTest, ProductAppliesTheRightHandSideFirst) {
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    const Quaternion pitch = Quaternion::Euler(90, 0, 0);
    EXPECT_TRUE(
        Near((yaw * pitch) * Vector3::Forward(), yaw * (pitch * Vector3::Forward()), 1e-6f));
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward(), Vector3::Down(), 1e-6f));
    // Here yaw acts first and takes forward to right, which lies on the pitch axis and stays put.
    // The swapped product above ends at down instead.
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::Forward(), Vector3::Right(), 1e-6f));
}

TEST(QuaternionTest, AngleMeasuresTheTurnBetweenRotations) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 30, 0)), 30, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0)), 20,
                1e-4f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 180, 0)), 180,
                1e-4f);
    // The cosine of half this angle is about 1 - 4e-9, which rounds to 1 in a float, so an angle
    // taken from the arc cosine of the dot product would come out as 0.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(0.01f, {1, 2, 3})),
                0.01f, 1e-5f);
    const Quaternion q = Quaternion::Euler(20, 30, 40);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-4f);
}

TEST(QuaternionTest, RotateTowardsStepsByTheLimitAndLandsExactly) {
    const Quaternion from = Quaternion::Identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(Near(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0), 1e-6f));
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 90), to);
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 500), to);
    Quaternion current = from;
    int steps = 0;
    // The loop ends only if a step lands exactly on the target: twelve steps of 7 reach 84, and
    // the thirteenth has 6 left to cover. The cap of 100 turns an endless approach into a failure.
    while (current != to && steps < 100) {
        current = Quaternion::RotateTowards(current, to, 7);
        ++steps;
    }
    EXPECT_EQ(steps, 13); // 90 / 7 rounded up
}

TEST(QuaternionTest, ApproxEqualTreatsANegatedQuaternionAsTheSameRotation) {
    const Quaternion q = Quaternion::Euler(15, 25, 35);
    EXPECT_TRUE(Quaternion::ApproxEqual(q, Quaternion{-q.x, -q.y, -q.z, -q.w}));
    // One degree of difference must already be too much for the default tolerance.
    EXPECT_FALSE(Quaternion::ApproxEqual(q, Quaternion::Euler(15, 25, 36)));
    EXPECT_FALSE(q == (Quaternion{-q.x, -q.y, -q.z, -q.w}));
    EXPECT_EQ(Quaternion{}, Quaternion::Identity());
}

} // namespace
} // namespace engine
