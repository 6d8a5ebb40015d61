/*
 * Keeps the sound settings of one scene object and turns them into calls on the current runtime's
 * audio device. Settings are stored here first and then pushed to voices already started, so they
 * can be set before anything plays. Voices are known here by playback id: one id for the main
 * voice and a list for the one-shots, each kept with its own volume scale so that a later volume
 * or mute change can work out its gain again.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

void AudioSource::SetVolume(float volume) {
    // NaN needs its own check because std::clamp hands it through: both of its comparisons are
    // false. Infinities need none, as they clamp to 0 or 1.
    ENGINE_REQUIRE(!std::isnan(volume), "audio source on '" + Owner().Name() +
                                            "': the volume must be a number from 0 to 1");
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetPitch(float pitch) {
    ENGINE_REQUIRE(std::isfinite(pitch) && pitch > 0, "audio source on '" + Owner().Name() +
                                                          "': the pitch must be above 0, not " +
                                                          std::to_string(pitch));
    pitch_ = pitch;
    if (main_)
        Runtime::Current().Audio().SetPitch(main_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (main_)
        Runtime::Current().Audio().SetLooping(main_, loop_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::Play() {
    if (!CanPlay(clip, "Play"))
        return;
    AudioDevice& device = Runtime::Current().Audio();
    // The old voice is stopped before its id is overwritten; after that nothing here could reach
    // it, and a looping one would go on sounding.
    if (main_)
        device.Stop(main_);
    main_ = loop_ ? device.PlayLooping(clip, GainFor(1), pitch_)
                  : device.Play(clip, GainFor(1), pitch_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    if (!CanPlay(oneShot, "PlayOneShot"))
        return;
    ENGINE_REQUIRE(!std::isnan(volumeScale) && volumeScale >= 0,
                   "audio source on '" + Owner().Name() + "': the volume scale of '" +
                       oneShot->Name() + "' must be 0 or more");
    AudioDevice& device = Runtime::Current().Audio();
    ForgetFinishedOneShots(device);
    // The scale has no upper limit, so the gain can pass 1: volume 0.5 with scale 0.8 gives 0.4,
    // volume 1 with scale 2 gives 2.
    const PlaybackId id = device.Play(oneShot, GainFor(volumeScale), pitch_);
    if (id)
        oneShots_.push_back({id, volumeScale});
}

void AudioSource::Stop() {
    // Disabling also comes through here, possibly with no runtime left, so its absence is accepted
    // and the ids are dropped all the same.
    Runtime* runtime = Runtime::TryCurrent();
    if (runtime) {
        AudioDevice& device = runtime->Audio();
        if (main_)
            device.Stop(main_);
        for (const Voice& voice : oneShots_)
            device.Stop(voice.id);
    }
    main_ = {};
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime)
        return false;
    const AudioDevice& device = runtime->Audio();
    if (main_ && device.IsPlaying(main_))
        return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const Voice& voice) { return device.IsPlaying(voice.id); });
}

void AudioSource::OnDisable() {
    Stop();
}

bool AudioSource::CanPlay(const std::shared_ptr<const AudioClip>& wanted,
                          const char* operation) const {
    const std::string where = "audio source on '" + Owner().Name() + "': " + operation;
    ENGINE_REQUIRE_OR(IsActiveAndEnabled(),
                      where + " refused: the source is disabled or its object is inactive", false);
    ENGINE_REQUIRE_OR(wanted != nullptr, where + " has no clip to play", false);
    return true;
}

void AudioSource::ApplyVolume() {
    // With no voice started there is nothing to update, and leaving here lets volume and mute be
    // set without asking for a runtime.
    if (!main_ && oneShots_.empty())
        return;
    AudioDevice& device = Runtime::Current().Audio();
    if (main_)
        device.SetVolume(main_, GainFor(1));
    for (const Voice& voice : oneShots_)
        device.SetVolume(voice.id, GainFor(voice.volumeScale));
}

void AudioSource::ForgetFinishedOneShots(AudioDevice& device) {
    std::erase_if(oneShots_, [&](const Voice& voice) { return !device.IsPlaying(voice.id); });
}

} // namespace engine
