/*
 * Builds mono clips from ready samples or from a maker function, and reads them back as counts,
 * seconds or floats. The factories check their input before constructing, so a failure gives
 * nullptr and no half-made clip. Readers of 16-bit data first make sure the samples exist; for an
 * on-demand clip the first of them runs the maker while other threads that need the samples wait.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool RateIsValid(const std::string& name, int sampleRate) {
    if (sampleRate >= 1 && sampleRate <= AudioClip::MaximumSampleRate)
        return true;
    Log::Error("audio clip '" + name + "': sample rate " + std::to_string(sampleRate) +
               " Hz is outside 1 to " + std::to_string(AudioClip::MaximumSampleRate) + " Hz");
    return false;
}

} // namespace

AudioClip::AudioClip(std::string name, int sampleRate, SampleFormat format)
    : name_(std::move(name)), sampleRate_(sampleRate), format_(format) {}

std::shared_ptr<const AudioClip> AudioClip::FromPcm16(std::string name, int sampleRate,
                                                      std::vector<std::int16_t> samples) {
    if (!RateIsValid(name, sampleRate))
        return nullptr;
    // The constructor is private, out of reach of make_shared, hence the plain new. The clip is
    // filled through a non-const pointer and handed out as const.
    std::shared_ptr<AudioClip> clip(
        new AudioClip(std::move(name), sampleRate, SampleFormat::Pcm16));
    clip->pcm16_ = std::move(samples);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string name, int sampleRate,
                                                      std::vector<float> samples) {
    if (!RateIsValid(name, sampleRate))
        return nullptr;
    // Only NaN and infinity are refused; finite values beyond 1 are kept as they are.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (!std::isfinite(samples[i])) {
            Log::Error("audio clip '" + name + "': sample " + std::to_string(i) +
                       " is not a finite number");
            return nullptr;
        }
    }
    std::shared_ptr<AudioClip> clip(
        new AudioClip(std::move(name), sampleRate, SampleFormat::Float));
    clip->float_ = std::move(samples);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::OnDemand(std::string name, int sampleRate,
                                                     Pcm16Maker make) {
    if (!RateIsValid(name, sampleRate))
        return nullptr;
    if (!make) {
        Log::Error("audio clip '" + name + "': there is nothing to make its samples");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(
        new AudioClip(std::move(name), sampleRate, SampleFormat::Pcm16));
    clip->make_ = std::move(make);
    // Clips start out marked as made, so this one has to be marked otherwise before anyone else
    // can see it.
    clip->made_.store(false, std::memory_order_release);
    return clip;
}

void AudioClip::MakeSamplesNow() const {
    // Threads that arrive together wait here until one has finished. If the maker throws, the
    // exception reaches the caller and the flag stays unset, so a later read tries again with the
    // maker still in place.
    std::call_once(making_, [this] {
        pcm16_ = make_();
        // What the maker holds is of no more use.
        make_ = nullptr;
        if (pcm16_.empty())
            Log::Error("audio clip '" + name_ + "' was made without samples; it plays as silence");
        // Set last: a thread that sees true through the acquiring load in SamplesMade also sees
        // the finished samples and can skip the once flag.
        made_.store(true, std::memory_order_release);
    });
}

std::size_t AudioClip::SampleCount() const {
    MakeSamples();
    return format_ == SampleFormat::Pcm16 ? pcm16_.size() : float_.size();
}

float AudioClip::Duration() const {
    // Dividing as double keeps large counts exact until the final rounding; 22050 samples at 44100
    // Hz give 0.5 s.
    return static_cast<float>(static_cast<double>(SampleCount()) / sampleRate_);
}

float AudioClip::SampleAt(std::size_t index) const {
    // The count also makes the samples of an on-demand clip, so the direct reads below find them
    // in place.
    if (index >= SampleCount())
        return 0;
    if (format_ == SampleFormat::Float)
        return float_[index];
    // -32768 is a hair past full scale; it reads as -1 like -32767.
    return std::max(-1.0f, static_cast<float>(pcm16_[index]) / 32767.0f);
}

} // namespace engine
