#include "services/EffectSound.h"

#include "core/MainManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "services/AudioManager.h"

namespace Kel::Managers::Pool {

void EffectSound::OnEnable() {
    if (playOnEnable)
        Play();
}

void EffectSound::Play() {
    MainManager* main = MainManager::Instance();
    const AudioManager* audio = main ? main->AudioManager() : nullptr;
    if (!clip || !audio || !audio->SoundActive())
        return;
    if (auto* source = Owner().GetComponent<engine::AudioSource>())
        source->PlayOneShot(clip, volume);
}

} // namespace Kel::Managers::Pool
