#include "engine/math/KeyframeCurve.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

struct CurvePoint {
    const char* what;
    float t;
    float expected;
};

// A rise from 0 to 1 that leaves steeply (slope 2) and arrives flat, then a dip to 0.5.
KeyframeCurve Authored() {
    return KeyframeCurve(
        {{2.0f, 0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

TEST(KeyframeCurveTest, PassesThroughItsKeysWithTheirSlopesAndHoldsOutside) {
    const KeyframeCurve curve = Authored();
    // Hermite on [0, 1] with p0 0, m0 2, p1 1, m1 0 at s = 0.5: 0.5 + 0.125 * 2 = 0.75.
    const CurvePoint points[] = {
        {"before the first key", -3.0f, 0.0f},  {"at the first key", 0.0f, 0.0f},
        {"inside the first span", 0.5f, 0.75f}, {"at a middle key", 1.0f, 1.0f},
        {"inside the flat span", 1.5f, 0.75f},  {"at the last key", 2.0f, 0.5f},
        {"after the last key", 9.0f, 0.5f},
    };
    for (const CurvePoint& point : points)
        EXPECT_NEAR(curve.Evaluate(point.t), point.expected, 1e-5f) << point.what;
}

TEST(KeyframeCurveTest, SlopesAreInValuePerTimeWhateverTheSpan) {
    // A line authored over a span of 4 with slope 0.25 stays a line.
    const KeyframeCurve line = KeyframeCurve::Linear(0.0f, 0.0f, 4.0f, 1.0f);
    for (float t : {0.5f, 1.0f, 2.0f, 3.3f})
        EXPECT_NEAR(line.Evaluate(t), t / 4.0f, 1e-5f) << t;
    const KeyframeCurve ease = KeyframeCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-5f); // smoothstep
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);
}

TEST(KeyframeCurveTest, KeysKeepTimeOrderAndAKeyAtTheSameTimeReplacesTheOld) {
    KeyframeCurve curve;
    EXPECT_EQ(curve.Evaluate(0.3f), 0.0f) << "no keys";
    curve.AddKey({1.0f, 4.0f});
    EXPECT_EQ(curve.Evaluate(-1.0f), 4.0f) << "one key holds everywhere";
    EXPECT_EQ(curve.Evaluate(7.0f), 4.0f);
    curve.AddKey({0.0f, 2.0f});
    curve.AddKey({1.0f, 6.0f});
    ASSERT_EQ(curve.Keys().size(), 2u);
    EXPECT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_EQ(curve.Keys()[1].value, 6.0f);
    EXPECT_NEAR(curve.Evaluate(0.5f), 4.0f, 1e-5f);
}

} // namespace
} // namespace engine
