/*
 * Plays a clip on its own object's source, on enable or when Play is called, and keeps itself in a
 * live list while enabled. Play asks the audio manager first and drops the request when the clip,
 * the manager or the permission is missing.
 */
#include "services/EffectSound.h"

#include "core/MainManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/LiveList.h"
#include "engine/scene/SceneObject.h"
#include "services/AudioManager.h"

namespace Kel::Managers::Pool {

void EffectSound::OnEnable() {
    engine::LiveList<EffectSound>::Add(*this);
    if (playOnEnable)
        Play();
}

void EffectSound::OnDisable() {
    engine::LiveList<EffectSound>::Remove(*this);
}

void EffectSound::Play() {
    MainManager* main = MainManager::Instance();
    const AudioManager* audio = main ? main->AudioManager() : nullptr;
    if (!clip || !audio || !audio->SoundActive())
        return;
    if (auto* source = Owner().GetComponent<engine::AudioSource>()) {
        // Muted when the sound was switched off while it was out of its pool.
        source->SetMute(false);
        source->PlayOneShot(clip, volume);
    }
}

// The mute stays on the source after the current clip ends; the next Play that goes through lifts
// it.
void EffectSound::SetMute(bool mute) {
    if (auto* source = Owner().GetComponent<engine::AudioSource>())
        source->SetMute(mute);
}

} // namespace Kel::Managers::Pool
