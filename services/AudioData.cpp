/*
 * Plays a clip through a source it is given and raises the pitch when plays follow closely.
 * Initialize comes first, as it binds the source PlaySound requires; StopSound and Reset do
 * nothing to a missing one. currentPitch and lastTime carry a run of repeats from one play to the
 * next.
 */
#include "services/AudioData.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Runtime.h"

namespace Kel::Managers::Audio {

namespace {

double GameTime() {
    return engine::Runtime::Current().GetTime().GameTime();
}

} // namespace

void AudioData::Initialize(engine::AudioSource* audioSource) {
    source = audioSource;
    lastTime = GameTime();
    currentPitch = 0;
    if (!audioSource) {
        engine::Log::Error("AudioData.Initialize: the sound \"" + audioName + "\" has no source");
        return;
    }
    audioSource->SetPitch(minPitch);
    audioSource->SetVolume(volume);
}

void AudioData::PlaySound() {
    engine::AudioSource* played = source.Get();
    ENGINE_REQUIRE(played, "AudioData.PlaySound: the sound \"" + audioName +
                               "\" has no source; was the audio manager initialised?");
    if (picthIncreaseMode) {
        const double now = GameTime();
        // Measured from the previous play, not the start of the run, so a run lasts while each gap
        // stays under the window.
        if (now - lastTime < MIN_TIME) {
            currentPitch += pitchIncrementValue;
            // With minPitch 1, maxPitch 2 and increment 0.25, quick repeats give 1.25, 1.5, 1.75,
            // then stay at 2.
            played->SetPitch(minPitch +
                             engine::math::Clamp01(currentPitch) * (maxPitch - minPitch));
        } else {
            Reset();
        }
        lastTime = now;
    }
    played->PlayOneShot(clip, volume);
}

void AudioData::StopSound() {
    if (engine::AudioSource* played = source.Get())
        played->Stop();
}

void AudioData::Reset() {
    currentPitch = 0;
    if (engine::AudioSource* played = source.Get())
        played->SetPitch(minPitch);
}

} // namespace Kel::Managers::Audio
