/*
 * Checks the scalar math helpers: a table of single values for most of them, then wider sweeps for
 * angle wrapping and Repeat, and frame-by-frame runs for SmoothDamp. SmoothDamp keeps its state in
 * the caller's velocity variable, which it updates on each call, so every run passes the same
 * variable from frame to frame. The runs check that it does not overshoot, depends little on the
 * frame rate and obeys its speed limit.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace engine::math {
namespace {

struct ScalarCase {
    const char* what;
    float actual;
    float expected;
};

TEST(MathfTest, ScalarFunctionsFollowTheirConventions) {
    // Angle differences lie above -180 and up to 180, so half a turn either way gives +180.
    // LerpAngle adds part of that difference without wrapping: 350 + 0.5 * 20 = 360, not 0. A
    // zero-length span or length gives 0 instead of a division by zero.
    const ScalarCase cases[] = {
        {"Lerp midpoint", Lerp(2.0f, 6.0f, 0.5f), 4.0f},
        {"Lerp clamps above", Lerp(2.0f, 6.0f, 3.0f), 6.0f},
        {"Lerp clamps below", Lerp(2.0f, 6.0f, -1.0f), 2.0f},
        {"LerpUnclamped extrapolates", LerpUnclamped(2.0f, 6.0f, 1.5f), 8.0f},
        {"InverseLerp midpoint", InverseLerp(2.0f, 6.0f, 4.0f), 0.5f},
        {"InverseLerp reversed span", InverseLerp(6.0f, 2.0f, 5.0f), 0.25f},
        {"InverseLerp clamps", InverseLerp(2.0f, 6.0f, 10.0f), 1.0f},
        {"InverseLerp of an empty span", InverseLerp(3.0f, 3.0f, 3.0f), 0.0f},
        {"Clamp below", Clamp(-5.0f, -1.0f, 1.0f), -1.0f},
        {"Clamp above", Clamp(5.0f, -1.0f, 1.0f), 1.0f},
        {"Clamp inside", Clamp(0.25f, -1.0f, 1.0f), 0.25f},
        {"Clamp01", Clamp01(1.5f), 1.0f},
        {"MoveTowards steps", MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
        {"MoveTowards steps down", MoveTowards(0.0f, -10.0f, 3.0f), -3.0f},
        {"MoveTowards lands on the target", MoveTowards(9.0f, 10.0f, 3.0f), 10.0f},
        {"Repeat", Repeat(7.0f, 3.0f), 1.0f},
        {"Repeat of a negative value", Repeat(-1.0f, 3.0f), 2.0f},
        {"Repeat of an exact multiple", Repeat(6.0f, 3.0f), 0.0f},
        {"Repeat with no length", Repeat(5.0f, 0.0f), 0.0f},
        {"PingPong going out", PingPong(1.5f, 2.0f), 1.5f},
        {"PingPong coming back", PingPong(3.0f, 2.0f), 1.0f},
        {"PingPong after a full cycle", PingPong(5.0f, 2.0f), 1.0f},
        {"DeltaAngle across 0", DeltaAngle(350.0f, 10.0f), 20.0f},
        {"DeltaAngle backwards across 0", DeltaAngle(10.0f, 350.0f), -20.0f},
        {"DeltaAngle of half a turn", DeltaAngle(0.0f, 180.0f), 180.0f},
        {"DeltaAngle of minus half a turn", DeltaAngle(0.0f, -180.0f), 180.0f},
        {"DeltaAngle over several turns", DeltaAngle(0.0f, 725.0f), 5.0f},
        {"LerpAngle takes the short way", LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
        {"LerpAngle clamps", LerpAngle(0.0f, 90.0f, 2.0f), 90.0f},
        {"Sign of zero", Sign(0.0f), 1.0f},
        {"Sign of a negative", Sign(-0.5f), -1.0f},
        {"Sign of a positive", Sign(3.0f), 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.what;
}

TEST(MathfTest, ApproximatelyUsesAbsoluteAndRelativeTolerance) {
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-6f));
    EXPECT_TRUE(Approximately(0.0f, 1e-6f));
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 1.0f)); // relative: the ulp here is already 0.0625
    // The difference of 0.001 is beyond both tolerances, as is 100 in a million (1e-4 relative)
    // below, while 1 in a million passes above.
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Approximately(0.0f, 1e-3f));
    EXPECT_FALSE(Approximately(1e6f, 1e6f + 100.0f));
}

TEST(MathfTest, DeltaAngleIsTheShortestTurnInRange) {
    // Both step sizes are exact in binary, so the loop variables gather no rounding error.
    for (float a = -720.0f; a <= 720.0f; a += 37.5f) {
        for (float b = -720.0f; b <= 720.0f; b += 41.25f) {
            const float delta = DeltaAngle(a, b);
            EXPECT_GT(delta, -180.0f) << a << " -> " << b;
            EXPECT_LE(delta, 180.0f) << a << " -> " << b;
            // a + delta may differ from b by whole turns. std::remainder gives the distance to the
            // nearest multiple of 360, so a value just under 360 also counts as close to 0, which
            // fmod would not do.
            EXPECT_NEAR(std::remainder(a + delta - b, 360.0f), 0.0f, 1e-3f) << a << " -> " << b;
        }
    }
}

TEST(MathfTest, RepeatStaysInsideTheLength) {
    // -1e-9f is the hard one: adding 360 to it rounds to exactly 360 in float, which is outside
    // the half-open range. 359.99997f is the largest float below 360 and must not wrap.
    for (float t : {-1e-9f, -360.0f, -1e-3f, 359.99997f, 720.0f, 1e5f + 0.5f}) {
        const float wrapped = Repeat(t, 360.0f);
        EXPECT_GE(wrapped, 0.0f) << t;
        EXPECT_LT(wrapped, 360.0f) << t;
    }
}

struct DampCase {
    const char* name;
    float start;
    float target;
    float smoothTime;
    float initialVelocity;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DampCase; otherwise failures print the raw bytes of the case.
void PrintTo(const DampCase& c, std::ostream* out) {
    *out << c.name << ": " << c.start << " -> " << c.target << " over " << c.smoothTime
         << " s from speed " << c.initialVelocity;
}

class SmoothDampTest : public ::testing::TestWithParam<DampCase> {};

TEST_P(SmoothDampTest, ReachesTheTargetWithoutPassingIt) {
    const DampCase c = GetParam();
    // Sign(0) is 1, so when start equals target the check below only forbids going above the
    // target.
    const float direction = Sign(c.target - c.start);
    float value = c.start;
    float velocity = c.initialVelocity;
    float previousGap = std::fabs(c.target - c.start);
    // 600 frames are ten seconds, at least ten times each smooth time in the list.
    for (int frame = 0; frame < 600; ++frame) {
        value = SmoothDamp(value, c.target, velocity, c.smoothTime, 1.0f / 60.0f);
        // Past the target, measured along the approach, must never be positive.
        ASSERT_LE((value - c.target) * direction, 0.0f) << "frame " << frame;
        const float gap = std::fabs(c.target - value);
        if (c.initialVelocity == 0.0f) { // from rest it closes in steadily
            ASSERT_LE(gap, previousGap) << "frame " << frame;
        }
        previousGap = gap;
    }
    // The tolerance grows with the distance travelled, 0.1 for a run of 100, but is never below
    // 0.001.
    EXPECT_NEAR(value, c.target, 1e-3f * std::fmax(1.0f, std::fabs(c.target - c.start)));
}

// The case names become part of the test names, so they must be unique and free of spaces.
// ShorterThanAFrame uses 0.01 s against a frame of about 0.0167 s, and AlreadyRushingAtIt starts
// fast enough to shoot past a target 100 away.
INSTANTIATE_TEST_SUITE_P(Cases, SmoothDampTest,
                         ::testing::Values(DampCase{"Up", 0.0f, 10.0f, 0.3f, 0.0f},
                                           DampCase{"DownPastZero", 10.0f, -5.0f, 0.5f, 0.0f},
                                           DampCase{"ShorterThanAFrame", 0.0f, 1.0f, 0.01f, 0.0f},
                                           DampCase{"AlreadyRushingAtIt", 0.0f, 100.0f, 1.0f,
                                                    500.0f},
                                           DampCase{"AlreadyThere", 3.0f, 3.0f, 0.2f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MathfTest, SmoothDampLandsInNearlyTheSamePlaceAtAnyFrameRate) {
    const auto run = [](int framesPerSecond, float seconds) {
        float value = 0.0f;
        float velocity = 0.0f;
        const float step = 1.0f / static_cast<float>(framesPerSecond);
        // Rounded, so that a product just under a whole number does not lose a frame. 0.2 s is 12
        // frames at 60 per second and 6 at 30, which lets both runs end at the same moment.
        const int frames = static_cast<int>(std::lround(seconds * framesPerSecond));
        for (int frame = 0; frame < frames; ++frame)
            value = SmoothDamp(value, 10.0f, velocity, 0.5f, step);
        return value;
    };
    for (float seconds : {0.2f, 0.5f, 1.0f, 2.0f}) // whole frames at both rates
        EXPECT_NEAR(run(60, seconds), run(30, seconds), 0.01f) << "after " << seconds << " s";
}

TEST(MathfTest, SmoothDampKeepsUnderTheSpeedLimit) {
    float value = 0.0f;
    float velocity = 0.0f;
    const float step = 1.0f / 60.0f;
    for (int frame = 0; frame < 600; ++frame) {
        const float before = value;
        value = SmoothDamp(value, 100.0f, velocity, 0.5f, step, 5.0f);
        // The speed is taken from the distance really moved, not from `velocity`; the 0.1 percent
        // covers float rounding.
        ASSERT_LE((value - before) / step, 5.0f * 1.001f) << "frame " << frame;
    }
    // Ten seconds at the limit is 50; it spends a moment getting up to speed.
    EXPECT_LE(value, 50.0f);
    EXPECT_GT(value, 45.0f);
}

TEST(MathfTest, SmoothDampWithNoTimeStaysPut) {
    float velocity = 2.0f;
    // A zero time step must not be divided by: the value and the velocity both come back exactly
    // as they were.
    EXPECT_EQ(SmoothDamp(1.0f, 5.0f, velocity, 0.3f, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 2.0f);
}

} // namespace
} // namespace engine::math
