/*
 * Tests the generator in two ways: exact comparison of raw draws, and statistics over many draws
 * for the ranges and shapes built on them. Each test seeds what it compares or counts, so the
 * outcome is the same on every run and the tolerances cannot fail now and then. They are still
 * several standard deviations wide, which leaves room for a different seed. Bounds are asserted on
 * every draw, while the spread is judged once after the loop.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// Takes the generator by reference, so each call moves it on and a second call continues the
// sequence where the first stopped.
std::vector<std::uint32_t> Draws(Random& random, int count) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(random.NextUInt());
    return out;
}

// Pins the generator bit for bit. The other tests compare it with itself or look at averages, and
// could still pass if the seeding or the output step changed and old seeds began to give different
// numbers.
TEST(RandomTest, MatchesThePublishedPcg32Sequence) {
    Random random;
    random.Seed(42, 54);
    const std::vector<std::uint32_t> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                                 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    EXPECT_EQ(Draws(random, 6), expected);
}

TEST(RandomTest, SameSeedSameSequenceAndDifferentSeedsDiffer) {
    Random a(12345);
    Random b(12345);
    Random c(12346);
    const auto first = Draws(a, 100);
    EXPECT_EQ(first, Draws(b, 100));
    EXPECT_NE(first, Draws(c, 100));

    // Seeding again starts the same sequence over, whatever was drawn before.
    a.Seed(12345);
    // By now a has given 100 draws, so this passes only if Seed resets the whole state. The
    // two-argument form below keeps the seed but picks another stream, which must differ.
    EXPECT_EQ(Draws(a, 100), first);
    Random otherStream;
    otherStream.Seed(12345, 99);
    EXPECT_NE(Draws(otherStream, 100), first);

    Random byDefault;
    Random explicitDefault(Random::DefaultSeed);
    EXPECT_EQ(Draws(byDefault, 10), Draws(explicitDefault, 10));
}

TEST(RandomTest, SeedingTheSharedGeneratorMakesItRepeatable) {
    Random& shared = Random::Shared();
    EXPECT_EQ(&shared, &Random::Shared());
    // The shared generator outlives this test and is left seeded with 77 and 20 draws in, so other
    // code that needs repeatable values from it has to seed it again.
    shared.Seed(77);
    const auto first = Draws(shared, 20);
    Random::Shared().Seed(77);
    EXPECT_EQ(Draws(Random::Shared(), 20), first);
}

struct IntRangeCase {
    int min;
    int max;
};

TEST(RandomTest, IntRangeHitsEveryValueAndStaysInBounds) {
    Random random(1);
    for (const auto& c :
         {IntRangeCase{0, 6}, IntRangeCase{-3, 3}, IntRangeCase{10, 11}, IntRangeCase{-100, -90}}) {
        // One counter for each value, with max excluded: {-3, 3} has six, for -3 to 2. Even the
        // widest range expects about 200 hits per value, so an empty counter means the value
        // cannot be reached.
        std::vector<int> hits(static_cast<std::size_t>(c.max - c.min), 0);
        for (int i = 0; i < 2000; ++i) {
            const int value = random.Range(c.min, c.max);
            // These must be ASSERT and not EXPECT: they leave the test before a value out of range
            // could index outside hits.
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            ++hits[static_cast<std::size_t>(value - c.min)];
        }
        for (std::size_t i = 0; i < hits.size(); ++i)
            EXPECT_GT(hits[i], 0) << "never drew " << c.min + static_cast<int>(i);
    }
}

TEST(RandomTest, IntRangeOfNothingGivesTheMinimum) {
    Random random(3);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(7, 3), 7);
    // Here max - min does not fit in an int, so the empty range has to be recognized without
    // relying on that subtraction.
    EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, IntRangeCoversTheWholeIntSpan) {
    Random random(5);
    int negatives = 0;
    for (int i = 0; i < 1000; ++i) {
        // The span is 2^32 - 1, too large for an int. About 500 of the 1000 draws should be
        // negative, with a standard deviation near 16, so the limits of 400 and 600 are loose.
        const int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        negatives += value < 0 ? 1 : 0;
    }
    EXPECT_GT(negatives, 400);
    EXPECT_LT(negatives, 600);
}

TEST(RandomTest, IntRangeHasNoModuloBias) {
    // Over a span of 3 * 2^30, folding 32-bit draws with % alone would make the first third
    // twice as likely as the rest (1/2 instead of 1/3).
    Random random(9);
    const int min = -1610612736;
    const int max = 1610612736;
    // The range starts at -3 * 2^29, so its first third ends at -536870912. Of the 2^32 possible
    // draws, the top 2^30 lie beyond the span and would fold back onto that third.
    const std::int64_t firstThirdEnd = static_cast<std::int64_t>(min) + (1LL << 30);
    int inFirstThird = 0;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i)
        inFirstThird += random.Range(min, max) < firstThirdEnd ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(inFirstThird) / draws, 1.0 / 3.0, 0.015);
}

TEST(RandomTest, FloatRangeIncludesBothEndsAndNeverLeavesThem) {
    Random random(2);
    struct Case {
        float min, max;
    };
    for (const Case& c :
         {Case{0, 1}, Case{-5, 5}, Case{3, -2}, Case{1e-3f, 1.001e-3f}, Case{2.5f, 2.5f}}) {
        // Float ranges may be given in either order: {3, -2} draws between -2 and 3, whereas the
        // int overload returns its first argument for a reversed range. The argument types decide
        // which rule applies.
        const float lo = std::fmin(c.min, c.max);
        const float hi = std::fmax(c.min, c.max);
        float smallest = hi;
        float largest = lo;
        for (int i = 0; i < 5000; ++i) {
            const float value = random.Range(c.min, c.max);
            ASSERT_GE(value, lo);
            ASSERT_LE(value, hi);
            smallest = std::fmin(smallest, value);
            largest = std::fmax(largest, value);
        }
        // The draws spread over the whole span, not a corner of it.
        EXPECT_LE(smallest, lo + (hi - lo) * 0.01f) << c.min << ".." << c.max;
        // For {-5, 5} the draws must reach at least 4.9 and, above, at most -4.9. For {2.5, 2.5}
        // the span is 0 and both checks become equalities.
        EXPECT_GE(largest, hi - (hi - lo) * 0.01f) << c.min << ".." << c.max;
    }
}

TEST(RandomTest, ValueIsUniformInTheUnitInterval) {
    Random random(4);
    double sum = 0.0;
    int lowerHalf = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
        lowerHalf += value < 0.5f ? 1 : 0;
    }
    EXPECT_NEAR(sum / draws, 0.5, 0.01);
    EXPECT_NEAR(static_cast<double>(lowerHalf) / draws, 0.5, 0.015);
}

TEST(RandomTest, PointsFillTheBallDiscAndSphere) {
    Random random(6);
    const int draws = 4000;
    int outerBall = 0;
    int outerDisc = 0;
    int octants[8] = {};
    Vector3 sphereSum{};
    for (int i = 0; i < draws; ++i) {
        const Vector3 inBall = random.InsideUnitSphere();
        ASSERT_LE(inBall.SqrMagnitude(), 1.0f);
        // Multiplying a random direction by a uniform radius would crowd points at the center and
        // leave only 20% beyond 0.8, in the ball and the disc alike.
        outerBall += inBall.Magnitude() > 0.8f ? 1 : 0;
        // Packs the three signs into an index from 0 to 7: (0.5, -0.2, 0.1) gives 1 + 0 + 4 = 5.
        ++octants[(inBall.x > 0 ? 1 : 0) + (inBall.y > 0 ? 2 : 0) + (inBall.z > 0 ? 4 : 0)];

        const Vector2 inDisc = random.InsideUnitCircle();
        ASSERT_LE(inDisc.SqrMagnitude(), 1.0f);
        outerDisc += inDisc.Magnitude() > 0.8f ? 1 : 0;

        const Vector3 onSphere = random.OnUnitSphere();
        ASSERT_NEAR(onSphere.Magnitude(), 1.0f, 1e-5f);
        sphereSum += onSphere;
    }
    // Uniform in volume puts 1 - 0.8^3 = 49% in the outer shell, and 1 - 0.8^2 = 36% of a disc.
    EXPECT_NEAR(static_cast<double>(outerBall) / draws, 0.488, 0.03);
    EXPECT_NEAR(static_cast<double>(outerDisc) / draws, 0.36, 0.03);
    for (int count : octants)
        EXPECT_NEAR(static_cast<double>(count) / draws, 0.125, 0.025);
    // Balanced directions cancel out. The mean of 4000 unit vectors has a length of about 1 /
    // sqrt(4000) = 0.016.
    EXPECT_LT((sphereSum / static_cast<float>(draws)).Magnitude(), 0.05f);
}

TEST(RandomTest, RandomRotationsAreUnitAndPointEveryWay) {
    Random random(8);
    const int draws = 4000;
    Vector3 forwardSum{};
    Vector3 upSum{};
    for (int i = 0; i < draws; ++i) {
        const Quaternion q = random.RandomRotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        forwardSum += q * Vector3::Forward();
        // Forward alone would not reveal a missing or uneven roll, because turning about forward
        // leaves it in place; the average of up does.
        upSum += q * Vector3::Up();
    }
    EXPECT_LT((forwardSum / static_cast<float>(draws)).Magnitude(), 0.05f);
    EXPECT_LT((upSum / static_cast<float>(draws)).Magnitude(), 0.05f);
}

} // namespace
} // namespace engine
