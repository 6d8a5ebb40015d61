/*
 * Checks the easing curves in three ways. Suites run over a hand-written table of the enum test
 * what the curves share: exact ends, clamping, agreement of the inline and full forms, and names.
 * Separate tests sample one family at a time for its shape, such as overshoot, bounce or wobble
 * period. A last suite compares each curve with its Tweeny counterpart at a few inner points.
 * Exact comparison is used where the same floats are required, and a tolerance where two formulas
 * merely have to agree.
 */
#include "engine/tweens/Easing.h"

#include <gtest/gtest.h>
#include <tweeny/tweeny.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// One row of the table below. The view points at a string literal, so it stays valid for the whole
// run.
struct NamedEase {
    Ease ease;
    std::string_view name;
};

// Written out by hand so that a name table out of step with the enum shows up here.
const NamedEase AllEases[] = {
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
};
// A row count that differs from EaseCount stops the build, so an enum value added without a row
// cannot slip past the suites fed from this table.
static_assert(std::size(AllEases) == EaseCount);

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NamedEase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const NamedEase& named, std::ostream* out) {
    *out << named.name;
}

// Neighbouring samples lie 0.0001 apart.
constexpr int GridSteps = 10000;

// Samples a curve at GridSteps + 1 evenly spaced points from 0 to 1.
std::vector<float> Sample(Ease ease, float overshoot = DefaultOvershoot,
                          float period = DefaultElasticPeriod) {
    std::vector<float> values;
    values.reserve(GridSteps + 1);
    // Runs to GridSteps inclusive so that both t = 0 and t = 1 are sampled, 10001 values in all.
    for (int step = 0; step <= GridSteps; ++step) {
        // Divides the step number instead of adding 0.0001 each time, so rounding errors do not
        // pile up and the last t is exactly 1.
        const float t = static_cast<float>(step) / GridSteps;
        values.push_back(Evaluate(ease, t, overshoot, period));
    }
    return values;
}

// Dereferences the result of min_element, so the list must not be empty; one from Sample never is.
// The same holds for Highest.
float Lowest(const std::vector<float>& values) {
    return *std::min_element(values.begin(), values.end());
}

float Highest(const std::vector<float>& values) {
    return *std::max_element(values.begin(), values.end());
}

// Empty on purpose: it only gives the TEST_P bodies GetParam() and a suite name to instantiate.
class EveryEase : public testing::TestWithParam<NamedEase> {};

// Compares with EXPECT_EQ rather than a tolerance: a tween that ends on 0.9999999 would leave its
// target slightly off.
TEST_P(EveryEase, StartsAtExactlyZeroAndEndsAtExactlyOne) {
    const Ease ease = GetParam().ease;
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
}

TEST_P(EveryEase, ClampsProgressOutsideTheTween) {
    const Ease ease = GetParam().ease;
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Evaluate(ease, -0.25f), 0.0f);
    EXPECT_EQ(Evaluate(ease, -Infinity), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.25f), 1.0f);
    EXPECT_EQ(Evaluate(ease, Infinity), 1.0f);
    // Comparisons with NaN are false, so a clamp that only asks whether t is below 0 or above 1
    // would let it through. It has to give the start value.
    EXPECT_EQ(Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

// The exact ends are returned before the curve runs, so check the curve itself meets them.
TEST_P(EveryEase, HasNoJumpNextToTheEnds) {
    const Ease ease = GetParam().ease;
    // The tolerance leaves room for curves that are steep at an end: OutCirc at 1e-6 is already
    // about sqrt(2e-6) = 0.0014, and InExpo starts near 2^-10 = 0.00098.
    EXPECT_NEAR(Evaluate(ease, 1e-6f), 0.0f, 0.01f);
    EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-6f), 1.0f, 0.01f);
}

TEST_P(EveryEase, TheInlineFormGivesExactlyTheFullCurve) {
    // Saved replays and the bot's runs depend on every tween landing on the same floats.
    const Ease ease = GetParam().ease;
    // Goes two steps past each end, from -2/1024 to 1026/1024, so clamping is compared too.
    // Dividing by a power of two keeps each t exact.
    for (int i = -2; i <= 1026; ++i) {
        const float t = static_cast<float>(i) / 1024.0f;
        // ASSERT stops at the first difference; EXPECT could report up to 1029 of them for one
        // curve.
        ASSERT_EQ(Evaluate(ease, t), EvaluateCurve(ease, t, DefaultOvershoot, DefaultElasticPeriod))
            << "t = " << t;
    }
}

TEST_P(EveryEase, NameRoundTrips) {
    const auto [ease, name] = GetParam();
    // Both directions are checked against the table's own text, so two lookups that are wrong in
    // the same way do not cancel out.
    EXPECT_EQ(EaseName(ease), name);
    EXPECT_EQ(EaseFromName(name), ease);
}

INSTANTIATE_TEST_SUITE_P(Easing, EveryEase, testing::ValuesIn(AllEases),
                         [](const testing::TestParamInfo<NamedEase>& info) {
                             // The returned text becomes part of the test name, where GoogleTest
                             // accepts only letters, digits and underscores and wants no
                             // duplicates. A name in the table has to meet that.
                             return std::string(info.param.name);
                         });

TEST(Easing, SteadyCurvesNeverMoveBackwards) {
    // The elastic, back and bounce curves are left out because they turn back by design.
    const Ease steady[] = {
        Ease::Linear,     Ease::InSine,    Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
        Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic,
        Ease::InQuart,    Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,
        Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo, Ease::InCirc,
        Ease::OutCirc,    Ease::InOutCirc,
    };
    for (const Ease ease : steady) {
        SCOPED_TRACE(EaseName(ease));
        const std::vector<float> values = Sample(ease);
        for (int step = 1; step <= GridSteps; ++step) {
            // Equal neighbours are allowed: flat stretches near an end can round to the same
            // float.
            ASSERT_GE(values[step], values[step - 1]) << "at t = " << step << "/" << GridSteps;
        }
    }
}

TEST(Easing, BackCurvesSwingPastTheirEndsAndFurtherWithMoreOvershoot) {
    // Has to stay above DefaultOvershoot, or the four comparisons at the end lose their meaning.
    constexpr float LargerOvershoot = 3.0f;
    const std::vector<float> inBack = Sample(Ease::InBack);
    const std::vector<float> outBack = Sample(Ease::OutBack);
    const std::vector<float> inOutBack = Sample(Ease::InOutBack);
    // The one-sided curves swing out at one end only: InBack dips below 0 at its start and OutBack
    // rises above 1 near its end. The two-sided curve does both.
    EXPECT_LT(Lowest(inBack), 0.0f);
    EXPECT_GT(Highest(outBack), 1.0f);
    EXPECT_LT(Lowest(inOutBack), 0.0f);
    EXPECT_GT(Highest(inOutBack), 1.0f);

    EXPECT_LT(Lowest(Sample(Ease::InBack, LargerOvershoot)), Lowest(inBack));
    EXPECT_GT(Highest(Sample(Ease::OutBack, LargerOvershoot)), Highest(outBack));
    EXPECT_LT(Lowest(Sample(Ease::InOutBack, LargerOvershoot)), Lowest(inOutBack));
    EXPECT_GT(Highest(Sample(Ease::InOutBack, LargerOvershoot)), Highest(inOutBack));
}

// The back curve is t * t * ((s + 1) * t - s) for an overshoot s. With s = 0 that is t cubed, so t
// = 0.3 gives 0.027 from both functions.
TEST(Easing, BackWithoutOvershootIsCubic) {
    for (const float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        EXPECT_NEAR(Evaluate(Ease::InBack, t, 0.0f), Evaluate(Ease::InCubic, t), 1e-6f);
        EXPECT_NEAR(Evaluate(Ease::OutBack, t, 0.0f), Evaluate(Ease::OutCubic, t), 1e-6f);
        EXPECT_NEAR(Evaluate(Ease::InOutBack, t, 0.0f), Evaluate(Ease::InOutCubic, t), 1e-6f);
    }
}

TEST(Easing, BounceCurvesStayBetweenTheirEnds) {
    for (const Ease ease : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
        SCOPED_TRACE(EaseName(ease));
        const std::vector<float> values = Sample(ease);
        // The limits themselves are allowed, since a bounce touches its resting value.
        EXPECT_GE(Lowest(values), 0.0f);
        EXPECT_LE(Highest(values), 1.0f);
    }
}

// With amplitude 1 an elastic curve passes its resting value a quarter period past the start of
// each wobble and then every half period, so these points show that the period is honoured.
TEST(Easing, ElasticCurvesWobbleWithTheGivenPeriod) {
    // A point where the curve should pass through its resting value: 0 for the In curves, 1 for
    // the Out curves, and for the two-sided ones 0 before the middle and 1 after it.
    struct Crossing {
        Ease ease;
        float period;
        float t;
        float value;
    };
    // OutElastic with period 0.3 crosses at 0.3 / 4 = 0.075 and half a period later at 0.225;
    // InElastic mirrors this at 1 - 0.075 = 0.925. The two-sided rows use 1.5 times the period
    // over halved time: 0.3 becomes 0.45, a quarter of that is 0.1125, and half of this before the
    // middle is 0.44375.
    const Crossing crossings[] = {
        {Ease::OutElastic, 0.3f, 0.075f, 1.0f},     {Ease::OutElastic, 0.3f, 0.225f, 1.0f},
        {Ease::OutElastic, 0.4f, 0.1f, 1.0f},       {Ease::OutElastic, 0.4f, 0.3f, 1.0f},
        {Ease::OutElastic, 0.6f, 0.15f, 1.0f},      {Ease::OutElastic, 0.6f, 0.45f, 1.0f},
        {Ease::InElastic, 0.3f, 0.925f, 0.0f},      {Ease::InElastic, 0.4f, 0.9f, 0.0f},
        {Ease::InElastic, 0.4f, 0.7f, 0.0f},        {Ease::InElastic, 0.6f, 0.85f, 0.0f},
        {Ease::InOutElastic, 0.3f, 0.44375f, 0.0f}, {Ease::InOutElastic, 0.4f, 0.425f, 0.0f},
        {Ease::InOutElastic, 0.4f, 0.575f, 1.0f},   {Ease::InOutElastic, 0.4f, 0.275f, 0.0f},
    };
    for (const Crossing& crossing : crossings) {
        SCOPED_TRACE(std::string(EaseName(crossing.ease)) + " period " +
                     std::to_string(crossing.period) + " t " + std::to_string(crossing.t));
        // The overshoot is passed only to reach the period argument behind it.
        EXPECT_NEAR(Evaluate(crossing.ease, crossing.t, DefaultOvershoot, crossing.period),
                    crossing.value, 1e-5f);
    }
}

TEST(Easing, ElasticWithoutAUsablePeriodUsesTheDefault) {
    for (const Ease ease : {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}) {
        SCOPED_TRACE(EaseName(ease));
        // NaN is in the list because a test for period <= 0 alone would not catch it.
        for (const float badPeriod : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()}) {
            for (const float t : {0.2f, 0.5f, 0.8f}) {
                // Exact equality holds because falling back to the default period means running
                // the same arithmetic.
                EXPECT_EQ(Evaluate(ease, t, DefaultOvershoot, badPeriod), Evaluate(ease, t));
            }
        }
    }
}

TEST(Easing, UnknownNamesAreRejected) {
    using namespace std::string_view_literals;
    // Covers wrong case, stray spaces, and names that are cut short or extended. In the last entry
    // the sv suffix keeps the zero character, making a view of eight characters; read as a C
    // string it would end after OutQuad and be accepted.
    for (const std::string_view name :
         {""sv, "outquad"sv, "OUTQUAD"sv, "Out Quad"sv, " OutQuad"sv, "OutQuad "sv, "OutQuadX"sv,
          "Quad"sv, "InOut"sv, "EaseOutQuad"sv, "OutQuad\0"sv}) {
        EXPECT_EQ(EaseFromName(name), std::nullopt) << '"' << name << '"';
    }
}

TEST(Easing, ValueFromOutsideTheEnumIsHarmless) {
    // The count itself serves as a value that names no curve. Such a value has an empty name and
    // moves linearly, so 0.3 stays 0.3 and the ends still hold.
    const auto stray = static_cast<Ease>(EaseCount);
    EXPECT_TRUE(EaseName(stray).empty());
    EXPECT_EQ(Evaluate(stray, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(stray, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Evaluate(stray, 0.3f), 0.3f);
}

// Tweeny is the reference for the standard curves; every one of ours has a counterpart there.
// Its elastic curves match too: amplitude 1, period 0.3, and 0.45 for the two-sided curve.
struct ReferenceCurve {
    Ease ease;
    std::string_view referenceName;
    // A plain function pointer is enough because the lambdas in the table capture nothing and
    // convert to it.
    float (*reference)(float);
};

// Names both curves in a failure, since the function pointer alone would say nothing.
void PrintTo(const ReferenceCurve& curve, std::ostream* out) {
    *out << EaseName(curve.ease) << " against " << curve.referenceName;
}

// One row per pair: our curve, then the Tweeny curve of the same definition.
#define TWEENY_CURVE(ours, theirs)                                                                 \
    ReferenceCurve {                                                                               \
        Ease::ours, #theirs, [](float t) { return tweeny::easing::theirs.run(t, 0.0f, 1.0f); }     \
    }

// The macro turns the second argument into text as well as into a call, and that text later names
// the test. Each call runs from 0 to 1, so its result compares directly with Evaluate.
const ReferenceCurve TweenyCurves[] = {
    TWEENY_CURVE(Linear, linear),
    TWEENY_CURVE(InSine, sinusoidalIn),
    TWEENY_CURVE(OutSine, sinusoidalOut),
    TWEENY_CURVE(InOutSine, sinusoidalInOut),
    TWEENY_CURVE(InQuad, quadraticIn),
    TWEENY_CURVE(OutQuad, quadraticOut),
    TWEENY_CURVE(InOutQuad, quadraticInOut),
    TWEENY_CURVE(InCubic, cubicIn),
    TWEENY_CURVE(OutCubic, cubicOut),
    TWEENY_CURVE(InOutCubic, cubicInOut),
    TWEENY_CURVE(InQuart, quarticIn),
    TWEENY_CURVE(OutQuart, quarticOut),
    TWEENY_CURVE(InOutQuart, quarticInOut),
    TWEENY_CURVE(InQuint, quinticIn),
    TWEENY_CURVE(OutQuint, quinticOut),
    TWEENY_CURVE(InOutQuint, quinticInOut),
    TWEENY_CURVE(InExpo, exponentialIn),
    TWEENY_CURVE(OutExpo, exponentialOut),
    TWEENY_CURVE(InOutExpo, exponentialInOut),
    TWEENY_CURVE(InCirc, circularIn),
    TWEENY_CURVE(OutCirc, circularOut),
    TWEENY_CURVE(InOutCirc, circularInOut),
    TWEENY_CURVE(InElastic, elasticIn),
    TWEENY_CURVE(OutElastic, elasticOut),
    TWEENY_CURVE(InOutElastic, elasticInOut),
    TWEENY_CURVE(InBack, backIn),
    TWEENY_CURVE(OutBack, backOut),
    TWEENY_CURVE(InOutBack, backInOut),
    TWEENY_CURVE(InBounce, bounceIn),
    TWEENY_CURVE(OutBounce, bounceOut),
    TWEENY_CURVE(InOutBounce, bounceInOut),
};

#undef TWEENY_CURVE

// Its own fixture, because a parameterised suite has one parameter type and this one needs the
// reference function too.
class AgreesWithTweeny : public testing::TestWithParam<ReferenceCurve> {};

// Tweeny does not pin its ends exactly (its InExpo starts at 2^-10), so compare inside them.
TEST_P(AgreesWithTweeny, InsideTheTween) {
    const auto [ease, referenceName, reference] = GetParam();
    // 0.5 is where the two-sided curves change halves. The other points lie on both sides of it.
    for (const float t : {0.05f, 0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 0.95f}) {
        EXPECT_NEAR(Evaluate(ease, t), reference(t), 2e-6f)
            << EaseName(ease) << " against " << referenceName << " at t = " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Easing, AgreesWithTweeny, testing::ValuesIn(TweenyCurves),
                         [](const testing::TestParamInfo<ReferenceCurve>& info) {
                             // Tweeny's names are plain letters and each occurs once in the table,
                             // as test names require.
                             return std::string(info.param.referenceName);
                         });

} // namespace
} // namespace engine
