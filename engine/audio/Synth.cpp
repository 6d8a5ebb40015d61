/*
 * Generates sample lists, shapes and combines them, and converts the result to 16-bit clips.
 * Generators answer bad arguments with an empty list, while the functions that work in place leave
 * the samples as they were when the rate or a time is refused. The rate is not stored with the
 * samples, so a caller must pass the same one to each step that takes it. Levels may pass 1 while
 * parts are being mixed; Normalize or the clipping in ToPcm16 brings them back, so those steps
 * belong at the end.
 */
#include "engine/audio/Synth.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {

namespace {

// Functions that reshape an existing part pass 0 seconds and the default amplitude, so that just
// the rate is tested. A negative amplitude is accepted; in a tone it turns the wave upside down.
bool ValidPart(const char* what, float seconds, int sampleRate, float amplitude = 1) {
    ENGINE_REQUIRE_OR(sampleRate > 0,
                      std::string("synth ") + what + ": the sample rate must be above 0, not " +
                          std::to_string(sampleRate),
                      false);
    ENGINE_REQUIRE_OR(std::isfinite(seconds) && seconds >= 0,
                      std::string("synth ") + what + ": the duration must be 0 s or more, not " +
                          std::to_string(seconds),
                      false);
    ENGINE_REQUIRE_OR(std::isfinite(amplitude),
                      std::string("synth ") + what + ": the amplitude must be a number", false);
    return true;
}

bool ValidFrequency(const char* what, float frequency) {
    ENGINE_REQUIRE_OR(std::isfinite(frequency) && frequency > 0,
                      std::string("synth ") + what + ": the frequency must be above 0 Hz, not " +
                          std::to_string(frequency),
                      false);
    return true;
}

bool ValidTime(const char* what, float seconds) {
    ENGINE_REQUIRE_OR(std::isfinite(seconds) && seconds >= 0,
                      std::string("synth ") + what + ": times must be 0 s or more, not " +
                          std::to_string(seconds),
                      false);
    return true;
}

/// One cycle of the waveform at `phase` (0..1 of a cycle).
float WaveAt(Waveform waveform, double phase) {
    switch (waveform) {
    case Waveform::Sine:
        return static_cast<float>(std::sin(2 * std::numbers::pi * phase));
    case Waveform::Square:
        return phase < 0.5 ? 1.0f : -1.0f;
    // Three straight pieces meet at the peaks: 0 up to 1 at phase 0.25, down through 0 at 0.5 to
    // -1 at 0.75, then back to 0.
    case Waveform::Triangle:
        if (phase < 0.25)
            return static_cast<float>(4 * phase);
        if (phase < 0.75)
            return static_cast<float>(2 - 4 * phase);
        return static_cast<float>(4 * phase - 4);
    // Shifted by half a cycle so that it starts at 0: it climbs towards 1, drops to -1 at phase
    // 0.5 and climbs back to 0.
    case Waveform::Saw:
        return static_cast<float>(phase < 0.5 ? 2 * phase : 2 * phase - 2);
    }
    return 0;
}

/// Cycles completed `t` seconds into a sweep: the integral of its frequency, so the phase
/// never jumps however fast the frequency moves. `logRatio` is log(end / start), worked out
/// once per sweep rather than once per sample.
double CyclesAt(double start, double end, double seconds, double t, SweepShape shape,
                double logRatio) {
    if (seconds <= 0)
        return start * t;
    // From 100 to 300 Hz over 2 s, t = 1 gives 100 + 200 / 4 = 150 cycles and t = 2 gives 200 +
    // 200 = 400, the same as 2 s at the average 200 Hz.
    if (shape == SweepShape::Linear)
        return start * t + (end - start) * t * t / (2 * seconds);
    // Equal frequencies make the logarithm 0, and the formula below would divide by it; a steady
    // tone is its limit.
    if (std::fabs(logRatio) < 1e-12)
        return start * t;
    return start * seconds * (std::exp(logRatio * t / seconds) - 1) / logRatio;
}

} // namespace

std::size_t SampleCount(float seconds, int sampleRate) {
    // The negated comparison also catches NaN, for which every ordering test is false.
    if (!(seconds > 0) || !std::isfinite(seconds) || sampleRate <= 0)
        return 0;
    // Rounding matters because a float duration can lie just under the intended one: 0.7f at a
    // rate of 1000 comes to about 699.99999, which truncation would turn into 699 samples.
    return static_cast<std::size_t>(std::llround(static_cast<double>(seconds) * sampleRate));
}

Samples Tone(Waveform waveform, float frequency, float seconds, int sampleRate, float amplitude) {
    // With equal ends the linear formula loses its quadratic term and leaves frequency × time.
    return Sweep(waveform, frequency, frequency, seconds, sampleRate, SweepShape::Linear,
                 amplitude);
}

Samples Sweep(Waveform waveform, float startFrequency, float endFrequency, float seconds,
              int sampleRate, SweepShape shape, float amplitude) {
    if (!ValidPart("tone", seconds, sampleRate, amplitude) ||
        !ValidFrequency("tone", startFrequency) || !ValidFrequency("tone", endFrequency))
        return {};
    Samples samples(SampleCount(seconds, sampleRate));
    const double logRatio =
        std::log(static_cast<double>(endFrequency) / static_cast<double>(startFrequency));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Time comes from the index instead of a running sum, so rounding errors do not pile up
        // over a long part.
        const double t = static_cast<double>(i) / sampleRate;
        const double cycles = CyclesAt(startFrequency, endFrequency, seconds, t, shape, logRatio);
        // WaveAt expects a phase within one cycle, so whole cycles are removed: 12.25 becomes
        // 0.25.
        samples[i] = amplitude * WaveAt(waveform, cycles - std::floor(cycles));
    }
    return samples;
}

float SweepFrequencyAt(float startFrequency, float endFrequency, float seconds, float elapsed,
                       SweepShape shape) {
    if (!(seconds > 0))
        return endFrequency;
    // Times before the start or past the end hold the first or last frequency.
    const float along = std::clamp(elapsed / seconds, 0.0f, 1.0f);
    if (shape == SweepShape::Linear)
        return startFrequency + (endFrequency - startFrequency) * along;
    // Halfway from 100 to 400 Hz this gives 100 × 4^0.5 = 200, where the linear shape gives 250.
    return startFrequency * std::pow(endFrequency / startFrequency, along);
}

Samples Noise(float seconds, int sampleRate, std::uint64_t seed, float amplitude) {
    if (!ValidPart("noise", seconds, sampleRate, amplitude))
        return {};
    // The generator is local, so other uses of random numbers cannot disturb the result.
    Random random(seed);
    Samples samples(SampleCount(seconds, sampleRate));
    for (float& sample : samples)
        sample = random.Range(-amplitude, amplitude);
    return samples;
}

Samples Silence(float seconds, int sampleRate) {
    if (!ValidPart("silence", seconds, sampleRate))
        return {};
    return Samples(SampleCount(seconds, sampleRate), 0.0f);
}

void ApplyAdsr(Samples& samples, int sampleRate, float attack, float decay, float sustainLevel,
               float release) {
    if (!ValidPart("envelope", 0, sampleRate) || !ValidTime("envelope", attack) ||
        !ValidTime("envelope", decay) || !ValidTime("envelope", release))
        return;
    ENGINE_REQUIRE(std::isfinite(sustainLevel),
                   "synth envelope: the sustain level must be a number from 0 to 1");
    sustainLevel = std::clamp(sustainLevel, 0.0f, 1.0f);
    // A stage of length 0 fails its comparison and is skipped, so neither division meets a 0. With
    // attack 0.1, decay 0.2 and sustain 0.5, the level at 0.2 s is 1 - 0.5 × 0.1 / 0.2 = 0.75.
    const auto attackDecayLevel = [&](double t) {
        if (t < attack)
            return t / attack;
        if (t - attack < decay)
            return 1 - (1 - sustainLevel) * (t - attack) / decay;
        return static_cast<double>(sustainLevel);
    };
    const double length = static_cast<double>(samples.size()) / sampleRate;
    // A release longer than the part starts at 0 instead of at a negative time. In a 1 s part with
    // a release of 0.25 it starts at 0.75; from a sustain of 0.5 the level at 0.875 s is 0.5 ×
    // 0.125 / 0.25 = 0.25.
    const double releaseStart = std::max(0.0, length - release);
    const double releaseLevel = attackDecayLevel(releaseStart);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double level = t >= releaseStart && release > 0
                                 ? releaseLevel * (length - t) / (length - releaseStart)
                                 : attackDecayLevel(t);
        samples[i] *= static_cast<float>(level);
    }
}

void ApplyDecay(Samples& samples, int sampleRate, float halfLife) {
    if (!ValidPart("decay", 0, sampleRate))
        return;
    ENGINE_REQUIRE(std::isfinite(halfLife) && halfLife > 0,
                   "synth decay: the half-life must be above 0 s, not " + std::to_string(halfLife));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // With a half-life of 0.1 s, the factor at 0.2 s is 2^-2 = 0.25.
        samples[i] *= static_cast<float>(std::exp2(-t / halfLife));
    }
}

void ApplyLowPass(Samples& samples, int sampleRate, float cutoff) {
    if (!ValidPart("low-pass", 0, sampleRate) || !ValidFrequency("low-pass", cutoff))
        return;
    // The share of the remaining distance covered per sample, between 0 and 1. A 1000 Hz cutoff at
    // 44100 gives about 0.133; a higher cutoff follows the input more closely.
    const float blend =
        static_cast<float>(1 - std::exp(-2 * std::numbers::pi * cutoff / sampleRate));
    // Each call starts from rest, so filtering two parts separately and joining them differs from
    // filtering the joined part.
    float smoothed = 0;
    for (float& sample : samples) {
        smoothed += blend * (sample - smoothed);
        sample = smoothed;
    }
}

void Scale(Samples& samples, float gain) {
    for (float& sample : samples)
        sample *= gain;
}

Samples Mix(const std::vector<Samples>& parts) {
    std::size_t length = 0;
    for (const Samples& part : parts)
        length = std::max(length, part.size());
    // Parts are summed without being turned down: two that both peak at 1 can reach 2.
    Samples mixed(length, 0.0f);
    for (const Samples& part : parts)
        for (std::size_t i = 0; i < part.size(); ++i)
            mixed[i] += part[i];
    return mixed;
}

void MixAt(Samples& into, const Samples& part, int sampleRate, float atSeconds, float gain) {
    if (!ValidPart("mix", 0, sampleRate) || !ValidTime("mix", atSeconds))
        return;
    const std::size_t offset = SampleCount(atSeconds, sampleRate);
    // The target grows but never shrinks. A part of 500 samples at offset 800 takes a target of
    // 1000 to 1300, and a gap before the part is filled with zeros.
    if (into.size() < offset + part.size())
        into.resize(offset + part.size(), 0.0f);
    for (std::size_t i = 0; i < part.size(); ++i)
        into[offset + i] += gain * part[i];
}

Samples Sequence(const std::vector<Samples>& parts) {
    Samples joined;
    for (const Samples& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

void Normalize(Samples& samples, float peak) {
    ENGINE_REQUIRE(std::isfinite(peak) && peak > 0,
                   "synth normalise: the peak must be above 0, not " + std::to_string(peak));
    peak = std::min(peak, 1.0f);
    float loudest = 0;
    // Bad samples are cleared before measuring, since an infinite one would become the loudest and
    // bring the gain down to 0.
    for (float& sample : samples) {
        if (!std::isfinite(sample))
            sample = 0;
        loudest = std::max(loudest, std::fabs(sample));
    }
    // Silence has to leave here, or the gain would divide by 0.
    if (loudest == 0)
        return;
    const float gain = peak / loudest;
    // Rounding in the product could land a hair past the peak.
    for (float& sample : samples)
        sample = std::clamp(sample * gain, -peak, peak);
}

std::vector<std::int16_t> ToPcm16(const Samples& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // NaN is handled before the clamp, which would let it through to the rounding. Infinities
        // are clipped to ±1.
        const float sample = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], -1.0f, 1.0f);
        // The scale is the same on both sides, so -1 becomes -32767 and -32768 is never produced.
        pcm[i] = static_cast<std::int16_t>(std::lround(sample * 32767.0f));
    }
    return pcm;
}

std::shared_ptr<const AudioClip> MakeClip(std::string name, int sampleRate,
                                          const Samples& samples) {
    return AudioClip::FromPcm16(std::move(name), sampleRate, ToPcm16(samples));
}

std::shared_ptr<const AudioClip> MakeClipOnDemand(std::string name, int sampleRate,
                                                  std::function<Samples()> make) {
    // An empty function is passed on as nullptr; wrapped in the lambda below it would look
    // callable and fail only once the samples were wanted.
    if (!make)
        return AudioClip::OnDemand(std::move(name), sampleRate, nullptr);
    // The lambda owns the function, so whatever that function refers to must still exist when it
    // runs.
    return AudioClip::OnDemand(std::move(name), sampleRate,
                               [make = std::move(make)] { return ToPcm16(make()); });
}

} // namespace engine::synth
