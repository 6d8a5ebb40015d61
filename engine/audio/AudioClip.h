#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// A mono sound held in memory: 16-bit or float samples at a sample rate, with a name for
/// messages. Immutable once made and shared by everything that plays it. A clip may also be
/// made on demand: its samples come from a maker the first time anything reads them (their
/// count, the samples themselves, the duration), so a sound that is never heard is never made.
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
    using Pcm16Maker = std::function<std::vector<std::int16_t>()>;
    /// A 16-bit clip whose samples `make` gives on first need, once, whichever thread asks;
    /// nullptr (with a logged error) for a bad rate or no maker.
    static std::shared_ptr<const AudioClip> OnDemand(std::string name, int sampleRate,
                                                     Pcm16Maker make);

    const std::string& Name() const { return name_; }
    /// Samples per second.
    int SampleRate() const { return sampleRate_; }
    SampleFormat Format() const { return format_; }
    std::size_t SampleCount() const;
    /// Seconds the clip lasts at pitch 1.
    float Duration() const;

    /// The samples of a 16-bit clip (empty for a float clip).
    const std::vector<std::int16_t>& Pcm16Samples() const {
        MakeSamples();
        return pcm16_;
    }
    /// The samples of a float clip (empty for a 16-bit clip).
    const std::vector<float>& FloatSamples() const { return float_; }
    /// Sample `index` as a float, 1 = full scale, whatever the format.
    float SampleAt(std::size_t index) const;

    /// False only for a clip made on demand whose samples nothing has asked for yet.
    bool SamplesMade() const { return made_.load(std::memory_order_acquire); }
    /// Makes the samples of a clip made on demand now, if they are still to be made: for
    /// sounds that will be heard, so that the first play does not wait for them.
    void MakeSamples() const {
        if (!SamplesMade())
            MakeSamplesNow();
    }

private:
    AudioClip(std::string name, int sampleRate, SampleFormat format);
    void MakeSamplesNow() const;

    std::string name_;
    int sampleRate_;
    SampleFormat format_;
    // Written once, under the once flag, by the maker of a clip made on demand.
    mutable std::vector<std::int16_t> pcm16_;
    std::vector<float> float_;
    mutable Pcm16Maker make_;
    mutable std::once_flag making_;
    mutable std::atomic<bool> made_{true};
};

} // namespace engine
