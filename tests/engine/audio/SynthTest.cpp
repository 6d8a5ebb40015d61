/*
 * Checks the procedural sound builders by measuring the samples they return, not by comparing them
 * with stored recordings. Tones and sweeps are timed by their rising zero crossings:
 * RisingCrossings feeds MeasuredFrequency, which averages over a whole tone, and CycleAt, which
 * picks out one cycle of a changing one. Envelopes, the filter, Normalize and MixAt change a
 * buffer in place, so their tests start from a known signal, often all ones so that the result
 * reads directly as gain. The last test covers bad arguments, where a builder returns an empty
 * part, an in-place function leaves its buffer alone, and both log an error.
 */
#include "engine/audio/Synth.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace engine::synth {
namespace {

/// Where the signal rises through zero, in fractional samples (linear between the two
/// samples around each crossing).
std::vector<double> RisingCrossings(const Samples& samples, std::size_t from = 0) {
    std::vector<double> crossings;
    // Never starts below 1, because each step looks back at samples[i - 1].
    for (std::size_t i = std::max<std::size_t>(from, 1); i < samples.size(); ++i) {
        const float before = samples[i - 1];
        const float after = samples[i];
        // Strict on one side only, so a sample of exactly zero counts once, and before - after is
        // never zero in the division below. With before = -0.25 at index 9 and after = 0.75, the
        // crossing is 9 + -0.25 / -1 = 9.25. A signal that starts at zero has no crossing at
        // sample 0, since nothing negative precedes it.
        if (before < 0 && after >= 0)
            crossings.push_back(static_cast<double>(i - 1) + before / (before - after));
    }
    return crossings;
}

/// Mean frequency over the whole cycles the signal makes.
double MeasuredFrequency(const Samples& samples, int sampleRate) {
    const auto crossings = RisingCrossings(samples);
    // One crossing encloses no whole cycle; returning 0 makes the caller's frequency check fail
    // plainly instead of dividing by zero.
    if (crossings.size() < 2)
        return 0;
    // N crossings enclose N - 1 cycles: crossings at 10, 110 and 210 give a period of 100 samples,
    // which is 441 Hz at 44100.
    const double period = (crossings.back() - crossings.front()) / (crossings.size() - 1);
    return sampleRate / period;
}

/// A cycle of the signal: when it is half done (seconds) and its frequency.
struct Cycle {
    double middle;
    double frequency;
};

/// The first whole cycle from `seconds` on, or the last one when `seconds` is negative.
Cycle CycleAt(const Samples& samples, int sampleRate, double seconds) {
    const auto crossings =
        RisingCrossings(samples, seconds < 0 ? 0 : static_cast<std::size_t>(seconds * sampleRate));
    // A cycle of zeros stands for "none found"; it fails the frequency checks of the callers.
    if (crossings.size() < 2)
        return {0, 0};
    const std::size_t first = seconds < 0 ? crossings.size() - 2 : 0;
    const double begin = crossings[first];
    const double end = crossings[first + 1];
    // The frequency is an average over the cycle, so it is reported for the cycle's midpoint,
    // where a sweep can be compared with its formula.
    return {(begin + end) / 2 / sampleRate, sampleRate / (end - begin)};
}

// Largest absolute sample, 0 for an empty buffer. A NaN leaves the result unchanged, because
// std::max keeps its first argument when the comparison is false, so a test that must exclude NaN
// has to look at each sample.
float Peak(const Samples& samples) {
    float peak = 0;
    for (float sample : samples)
        peak = std::max(peak, std::fabs(sample));
    return peak;
}

// The tone test loops over this list, so a new waveform is covered only once it is added here.
constexpr Waveform AllWaveforms[] = {Waveform::Sine, Waveform::Square, Waveform::Triangle,
                                     Waveform::Saw};

TEST(SynthTest, EveryPartLastsDurationTimesRate) {
    struct Case {
        float seconds;
        int sampleRate;
        std::size_t samples;
    };
    // The third case is not exact in float: 1.0f / 3 times 48000 is about 16000.0005 and must
    // still give 16000 samples. A duration of 0 is valid and gives an empty part, unlike the
    // negative one in the bad-argument test.
    const Case cases[] = {{0.5f, 44100, 22050},
                          {0.1f, 22050, 2205},
                          {1.0f / 3, 48000, 16000},
                          {0, 44100, 0},
                          {2, 8000, 16000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.sampleRate));
        EXPECT_EQ(SampleCount(c.seconds, c.sampleRate), c.samples);
        EXPECT_EQ(Tone(Waveform::Sine, 440, c.seconds, c.sampleRate).size(), c.samples);
        EXPECT_EQ(
            Sweep(Waveform::Saw, 100, 900, c.seconds, c.sampleRate, SweepShape::Exponential).size(),
            c.samples);
        EXPECT_EQ(Noise(c.seconds, c.sampleRate, 7).size(), c.samples);
        EXPECT_EQ(Silence(c.seconds, c.sampleRate).size(), c.samples);
        // Includes the empty part, from which MakeClip must still build a clip, with duration 0.
        EXPECT_FLOAT_EQ(
            MakeClip("part", c.sampleRate, Silence(c.seconds, c.sampleRate))->Duration(),
            static_cast<float>(c.samples) / c.sampleRate);
    }
}

TEST(SynthTest, EveryWaveformHasTheAskedFrequencyAndAmplitude) {
    struct Case {
        float frequency;
        int sampleRate;
    };
    const Case cases[] = {{440, 44100}, {1000, 48000}, {97.5f, 22050}, {3520, 44100}};
    for (Waveform waveform : AllWaveforms) {
        for (const Case& c : cases) {
            SCOPED_TRACE("waveform " + std::to_string(static_cast<int>(waveform)) + ", " +
                         std::to_string(c.frequency) + " Hz at " + std::to_string(c.sampleRate));
            const Samples tone = Tone(waveform, c.frequency, 0.5f, c.sampleRate, 0.7f);
            EXPECT_NEAR(MeasuredFrequency(tone, c.sampleRate), c.frequency, c.frequency * 0.002);
            EXPECT_LE(Peak(tone), 0.7f + 1e-6f);
            // The lower bound leaves room for a crest that falls between two samples; at 3520 Hz
            // and 44100 a cycle has only about 12.5 of them.
            EXPECT_GT(Peak(tone), 0.6f);
            // Fixes the starting phase: the square begins on its high half, while the others, the
            // saw included, begin at zero and so start without a step.
            EXPECT_FLOAT_EQ(tone[0], waveform == Waveform::Square ? 0.7f : 0.0f);
        }
    }
}

TEST(SynthTest, ASweepStartsAndEndsAtItsFrequencies) {
    struct Case {
        float start;
        float end;
        SweepShape shape;
    };
    // Each shape is run both rising and falling, so a formula that only works for end > start is
    // caught.
    const Case cases[] = {{200, 800, SweepShape::Linear},
                          {200, 800, SweepShape::Exponential},
                          {1200, 300, SweepShape::Linear},
                          {1200, 300, SweepShape::Exponential}};
    constexpr int rate = 44100;
    constexpr double seconds = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end) + " Hz, shape " +
                     std::to_string(static_cast<int>(c.shape)));
        // The frequency the sweep should have `t` seconds in, worked out here on its own.
        const auto expected = [&](double t) {
            // A quarter of the way from 200 to 800, linear gives 200 + 600 * 0.25 = 350 and
            // exponential gives 200 * 4^0.25, about 283.
            const double along = t / seconds;
            return c.shape == SweepShape::Linear
                       ? c.start + (c.end - c.start) * along
                       : c.start * std::pow(static_cast<double>(c.end) / c.start, along);
        };
        const Samples sweep = Sweep(Waveform::Sine, c.start, c.end, seconds, rate, c.shape);
        const Cycle first = CycleAt(sweep, rate, 0);
        const Cycle last = CycleAt(sweep, rate, -1);
        // A cycle at 200 Hz lasts 5 ms, so even the second one is centred near 7.5 ms. This
        // confirms that CycleAt found a cycle at the start before its frequency is judged.
        EXPECT_LT(first.middle, 0.02);
        EXPECT_GT(last.middle, seconds - 0.01);
        EXPECT_NEAR(first.frequency, expected(first.middle), expected(first.middle) * 0.003);
        EXPECT_NEAR(last.frequency, expected(last.middle), expected(last.middle) * 0.003);
        // Looser than the check above because the last whole cycle is centred slightly before the
        // end, where the sweep has not quite reached its final frequency.
        EXPECT_NEAR(last.frequency, c.end, c.end * 0.02);
        EXPECT_LE(Peak(sweep), 1.0f);
    }
}

TEST(SynthTest, LinearAndExponentialSweepsPartWaysInTheMiddle) {
    constexpr int rate = 44100;
    // Halfway, a linear sweep is at the mean of its ends, an exponential one at their
    // geometric mean (the musical midpoint).
    const Samples linear = Sweep(Waveform::Sine, 200, 800, 1, rate, SweepShape::Linear);
    const Samples exponential = Sweep(Waveform::Sine, 200, 800, 1, rate, SweepShape::Exponential);
    // (200 + 800) / 2 = 500, and below sqrt(200 * 800) = 400. The cycle found is centred up to
    // about 3 ms after the halfway point, where the linear sweep has moved less than 2 Hz, well
    // inside the tolerance.
    EXPECT_NEAR(CycleAt(linear, rate, 0.5).frequency, 500, 5);
    EXPECT_NEAR(CycleAt(exponential, rate, 0.5).frequency, 400, 4);
    EXPECT_FLOAT_EQ(SweepFrequencyAt(200, 800, 1, 0.5f, SweepShape::Linear), 500);
    EXPECT_FLOAT_EQ(SweepFrequencyAt(200, 800, 1, 0.5f, SweepShape::Exponential), 400);
    // A time past the duration holds the end frequency instead of extrapolating.
    EXPECT_FLOAT_EQ(SweepFrequencyAt(200, 800, 1, 9, SweepShape::Exponential), 800);
}

TEST(SynthTest, TheAdsrEnvelopeRisesDecaysHoldsAndReleases) {
    constexpr int rate = 1000; // one sample per millisecond
    Samples level(1000, 1.0f);
    // Over 1000 samples the attack takes 0 to 100, the decay 100 to 300, the hold at 0.5 lasts
    // until 700, and the release fills the last 300. The release is placed backwards from the end
    // of the buffer.
    ApplyAdsr(level, rate, 0.1f, 0.2f, 0.5f, 0.3f);

    EXPECT_FLOAT_EQ(level[0], 0);
    EXPECT_NEAR(level[50], 0.5f, 1e-5f);
    EXPECT_NEAR(level[100], 1.0f, 1e-5f); // the attack peaks at full level
    // Halfway through the decay from 1 to 0.5.
    EXPECT_NEAR(level[200], 0.75f, 1e-5f);
    for (int i : {300, 500, 699})
        EXPECT_NEAR(level[i], 0.5f, 1e-5f) << "sample " << i;
    EXPECT_NEAR(level[850], 0.25f, 1e-5f);
    // The last sample lies one step before the release would reach zero: 0.5 / 300 is about
    // 0.0017.
    EXPECT_LT(level.back(), 0.002f);
    for (std::size_t i = 1; i <= 100; ++i)
        EXPECT_GT(level[i], level[i - 1]) << "sample " << i;
    // Not strict like the attack check, because the level stays flat during the hold.
    for (std::size_t i = 101; i < level.size(); ++i)
        EXPECT_LE(level[i], level[i - 1]) << "sample " << i;
}

TEST(SynthTest, AnEarlyReleaseFallsFromWhereTheEnvelopeWasWithoutAJump) {
    constexpr int rate = 1000;
    Samples level(250, 1.0f);
    // 250 samples less a release of 200 puts its start at sample 50, where the attack has reached
    // only 0.5.
    ApplyAdsr(level, rate, 0.1f, 0.2f, 0.5f, 0.2f); // the release starts inside the attack
    EXPECT_NEAR(level[50], 0.5f, 1e-5f);
    EXPECT_LT(level.back(), 0.01f);
    // The attack climbs 0.01 per sample and the release falls 0.5 / 200 = 0.0025, so a step above
    // 0.011 means the release started from some other level, such as the sustain or full level.
    for (std::size_t i = 1; i < level.size(); ++i)
        EXPECT_LE(std::fabs(level[i] - level[i - 1]), 0.011f) << "sample " << i;
    EXPECT_LE(Peak(level), 0.5f + 1e-5f);
}

TEST(SynthTest, TheDecayEnvelopeHalvesEveryHalfLife) {
    constexpr int rate = 1000;
    Samples level(400, 1.0f);
    // A half-life of 0.1 s is 100 samples here, so the gain at sample i is 0.5^(i / 100).
    ApplyDecay(level, rate, 0.1f);
    EXPECT_FLOAT_EQ(level[0], 1);
    EXPECT_NEAR(level[100], 0.5f, 1e-5f);
    EXPECT_NEAR(level[200], 0.25f, 1e-5f);
    EXPECT_NEAR(level[300], 0.125f, 1e-5f);
}

TEST(SynthTest, NormalisingBringsTheLoudestSampleToThePeakAndNoFurther) {
    Samples loud = Mix({Tone(Waveform::Sine, 330, 0.2f, 44100, 2.5f),
                        Tone(Waveform::Saw, 495, 0.2f, 44100, 1.5f), Noise(0.2f, 44100, 3, 0.8f)});
    // Mix must not clip: without a peak above 1 the normalising below would have nothing to bring
    // down.
    ASSERT_GT(Peak(loud), 1.5f);
    for (float peak : {1.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE("peak " + std::to_string(peak));
        Samples samples = loud;
        Normalize(samples, peak);
        // A requested peak above 1 is capped at full scale, so asking for 2 gives the same as
        // asking for 1.
        const float expected = std::min(peak, 1.0f);
        EXPECT_NEAR(Peak(samples), expected, 1e-6f);
        for (float sample : samples)
            ASSERT_TRUE(sample >= -expected && sample <= expected) << sample;
    }

    Samples quiet = Silence(0.1f, 8000);
    quiet[3] = std::numeric_limits<float>::quiet_NaN();
    // Once the NaN counts as 0 the loudest sample is 0, so a gain of peak / loudest would divide
    // by zero.
    Normalize(quiet);
    EXPECT_EQ(quiet, Silence(0.1f, 8000)); // silence stays silent, not a number becomes 0
}

TEST(SynthTest, ConversionTo16BitClipsInsteadOfWrappingAround) {
    const Samples samples{0,
                          1,
                          -1,
                          0.5f,
                          3,
                          -7,
                          std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()};
    // The scale is 32767 both ways, so -1 becomes -32767 and not -32768. 0.5 * 32767 = 16383.5
    // rounds to 16384, values beyond full scale and infinity stop at the limits, and NaN becomes
    // 0.
    const std::vector<std::int16_t> expected{0, 32767, -32767, 16384, 32767, -32767, 0, 32767};
    EXPECT_EQ(ToPcm16(samples), expected);

    const auto clip = MakeClip("coin", 22050, samples);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "coin");
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->Format(), AudioClip::SampleFormat::Pcm16);
    EXPECT_EQ(clip->Pcm16Samples(), expected);
}

TEST(SynthTest, NoiseIsTheSameForTheSameSeed) {
    const Samples first = Noise(0.1f, 44100, 42, 0.5f);
    EXPECT_EQ(first, Noise(0.1f, 44100, 42, 0.5f));
    EXPECT_NE(first, Noise(0.1f, 44100, 43, 0.5f));
    EXPECT_LE(Peak(first), 0.5f);
    const auto positive = std::count_if(first.begin(), first.end(), [](float s) { return s > 0; });
    // About half of the 4410 samples must be positive, which rules out one-sided or offset noise.
    EXPECT_NEAR(static_cast<double>(positive) / first.size(), 0.5, 0.05);
}

TEST(SynthTest, TheLowPassKeepsLowTonesAndDampsHighOnes) {
    constexpr int rate = 44100;
    Samples low = Tone(Waveform::Sine, 100, 0.2f, rate);
    Samples high = Tone(Waveform::Sine, 8000, 0.2f, rate);
    ApplyLowPass(low, rate, 1000);
    ApplyLowPass(high, rate, 1000);
    // Judged after the filter has settled: its first samples still carry the start.
    const auto settled = [](const Samples& samples) {
        // Measures only the second half of the buffer.
        return Peak(Samples(samples.begin() + samples.size() / 2, samples.end()));
    };
    // The tones lie well to either side of the 1000 Hz cutoff. A first-order filter would pass
    // about 0.995 of the 100 Hz tone and 1 / sqrt(1 + 8 * 8), about 0.12, of the 8000 Hz one.
    EXPECT_GT(settled(low), 0.95f);
    EXPECT_LT(settled(high), 0.2f);
}

TEST(SynthTest, PartsMixAndFollowEachOther) {
    constexpr int rate = 1000;
    const Samples a(100, 0.25f);
    const Samples b(40, 0.5f);

    // The mix is as long as its longest part; from sample 40 on, where `b` has ended, only `a` is
    // heard.
    const Samples mixed = Mix({a, b});
    ASSERT_EQ(mixed.size(), 100u);
    EXPECT_FLOAT_EQ(mixed[0], 0.75f);
    EXPECT_FLOAT_EQ(mixed[39], 0.75f);
    EXPECT_FLOAT_EQ(mixed[40], 0.25f);

    // 100 + 10 + 40 samples: the silence covers 100 to 109 and `b` starts at 110.
    const Samples joined = Sequence({a, Silence(0.01f, rate), b});
    ASSERT_EQ(joined.size(), 150u);
    EXPECT_FLOAT_EQ(joined[99], 0.25f);
    EXPECT_FLOAT_EQ(joined[105], 0);
    EXPECT_FLOAT_EQ(joined[110], 0.5f);

    Samples placed = a;
    // Starts at sample 80 and needs 40 more, so the buffer grows to 120. With gain 2 the overlap
    // is 0.25 + 0.5 * 2 = 1.25, and past the end of `a` only 1.0 is left.
    MixAt(placed, b, rate, 0.08f, 2); // overlaps the end of `a` and runs past it
    ASSERT_EQ(placed.size(), 120u);
    EXPECT_FLOAT_EQ(placed[79], 0.25f);
    EXPECT_FLOAT_EQ(placed[80], 1.25f);
    EXPECT_FLOAT_EQ(placed[119], 1.0f);
}

TEST(SynthTest, BadArgumentsGiveAnEmptyPartAndSayWhy) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The calls are wrapped in functions so that each one runs, and logs, inside its own
    // LogCapture below.
    const std::vector<std::pair<const char*, std::function<Samples()>>> cases{
        {"sample rate", [] { return Tone(Waveform::Sine, 440, 1, 0); }},
        {"duration", [] { return Tone(Waveform::Sine, 440, -1, 44100); }},
        {"duration", [&] { return Noise(nan, 44100, 1); }},
        {"frequency", [] { return Tone(Waveform::Square, 0, 1, 44100); }},
        {"frequency", [] { return Sweep(Waveform::Sine, 440, -20, 1, 44100); }},
        {"frequency", [&] { return Tone(Waveform::Saw, nan, 1, 44100); }},
        {"sample rate", [] { return Silence(1, -8000); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        // Fresh for each case, so a message from an earlier case cannot satisfy this one.
        LogCapture log;
        EXPECT_TRUE(make().empty());
        EXPECT_TRUE(log.Contains(what, LogLevel::Error));
    }

    LogCapture log;
    Samples untouched(10, 1.0f);
    ApplyDecay(untouched, 1000, 0);
    ApplyAdsr(untouched, 1000, -0.1f, 0, 1, 0);
    ApplyLowPass(untouched, 1000, -5);
    EXPECT_EQ(untouched, Samples(10, 1.0f));
    // One error for each of the three calls, so none of them is ignored silently.
    EXPECT_EQ(log.Errors().size(), 3u);
}

} // namespace
} // namespace engine::synth
