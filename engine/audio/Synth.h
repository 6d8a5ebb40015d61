#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

/// Sound effects made in code: build parts (tones, sweeps, noise), shape them with envelopes,
/// mix and sequence them, then normalise and turn the result into a clip. Every part is mono
/// float samples at the sample rate the caller works in; the same arguments always give the
/// same samples. Bad arguments (a rate or frequency of 0 or less, a negative or endless
/// duration) give an empty part and a logged error.
namespace synth {

/// Mono samples, nominally within -1..1, at a rate the caller keeps track of.
using Samples = std::vector<float>;

enum class Waveform { Sine, Square, Triangle, Saw };

/// How a sweep moves between its frequencies: by equal hertz per second, or by equal
/// musical steps (the same ratio) per second.
enum class SweepShape { Linear, Exponential };

/// How many samples `seconds` lasts at `sampleRate`, to the nearest sample.
std::size_t SampleCount(float seconds, int sampleRate);

/// A steady tone of `frequency` hertz, starting at phase 0 (a sine and a triangle start at
/// 0 and rise).
Samples Tone(Waveform waveform, float frequency, float seconds, int sampleRate,
             float amplitude = 1);
/// A tone whose frequency moves from `startFrequency` at the first sample to `endFrequency`
/// at the end, without jumps in phase.
Samples Sweep(Waveform waveform, float startFrequency, float endFrequency, float seconds,
              int sampleRate, SweepShape shape = SweepShape::Linear, float amplitude = 1);
/// The frequency a sweep has `elapsed` seconds into its `seconds`.
float SweepFrequencyAt(float startFrequency, float endFrequency, float seconds, float elapsed,
                       SweepShape shape);
/// White noise, uniform within ±amplitude; the same seed gives the same noise.
Samples Noise(float seconds, int sampleRate, std::uint64_t seed, float amplitude = 1);
Samples Silence(float seconds, int sampleRate);

/// Shapes the part with an attack-decay-sustain-release envelope: up from 0 to 1 over
/// `attack` seconds, down to `sustainLevel` over `decay`, held, and down to 0 over the last
/// `release` seconds of the part. A release that reaches back into the attack or decay
/// starts from the level the envelope had there.
void ApplyAdsr(Samples& samples, int sampleRate, float attack, float decay, float sustainLevel,
               float release);
/// Fades the part exponentially from full level, halving every `halfLife` seconds.
void ApplyDecay(Samples& samples, int sampleRate, float halfLife);
/// Takes away what lies above `cutoff` hertz, gently (one pole, 6 dB per octave); softens
/// noise into a whoosh.
void ApplyLowPass(Samples& samples, int sampleRate, float cutoff);
void Scale(Samples& samples, float gain);

/// The parts added together, as long as the longest.
Samples Mix(const std::vector<Samples>& parts);
/// Adds `part` × `gain` into `into` from `atSeconds` on, lengthening `into` when needed.
void MixAt(Samples& into, const Samples& part, int sampleRate, float atSeconds, float gain = 1);
/// The parts one after another.
Samples Sequence(const std::vector<Samples>& parts);

/// Scales the part so its loudest sample reaches `peak` (at most 1). Silence stays silent;
/// samples that are not numbers become 0.
void Normalize(Samples& samples, float peak = 1);
/// 16-bit samples, 1 = 32767: values beyond ±1 are clipped and ones that are not numbers
/// become 0, so nothing wraps around.
std::vector<std::int16_t> ToPcm16(const Samples& samples);
/// A 16-bit clip of the part (nullptr, with a logged error, for a bad rate).
std::shared_ptr<const AudioClip> MakeClip(std::string name, int sampleRate, const Samples& samples);
/// The same clip, with `make` run only when its samples are first needed.
std::shared_ptr<const AudioClip> MakeClipOnDemand(std::string name, int sampleRate,
                                                  std::function<Samples()> make);

} // namespace synth
} // namespace engine
