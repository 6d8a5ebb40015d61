#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A mono sound held in memory: 16-bit or float samples at a sample rate, with a name for
/// messages. Immutable once made and shared by everything that plays it.
class AudioClip {
public:
    enum class SampleFormat { Pcm16, Float };

    static constexpr int MaximumSampleRate = 384000;

    /// A clip of 16-bit samples; nullptr (with a logged error) when the rate is not 1 to
    /// `MaximumSampleRate` Hz.
    static std::shared_ptr<const AudioClip> FromPcm16(std::string name, int sampleRate,
                                                      std::vector<std::int16_t> samples);
    /// A clip of float samples (1 = full scale); nullptr (with a logged error) for a bad rate
    /// or a sample that is not a finite number.
    static std::shared_ptr<const AudioClip> FromFloat(std::string name, int sampleRate,
                                                      std::vector<float> samples);

    const std::string& Name() const { return name_; }
    /// Samples per second.
    int SampleRate() const { return sampleRate_; }
    SampleFormat Format() const { return format_; }
    std::size_t SampleCount() const;
    /// Seconds the clip lasts at pitch 1.
    float Duration() const;

    /// The samples of a 16-bit clip (empty for a float clip).
    const std::vector<std::int16_t>& Pcm16Samples() const { return pcm16_; }
    /// The samples of a float clip (empty for a 16-bit clip).
    const std::vector<float>& FloatSamples() const { return float_; }
    /// Sample `index` as a float, 1 = full scale, whatever the format.
    float SampleAt(std::size_t index) const;

private:
    AudioClip(std::string name, int sampleRate, SampleFormat format);

    std::string name_;
    int sampleRate_;
    SampleFormat format_;
    std::vector<std::int16_t> pcm16_;
    std::vector<float> float_;
};

} // namespace engine
