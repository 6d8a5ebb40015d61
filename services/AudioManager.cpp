/*
 * Gives each AudioID its own copy of an authored sound and its own source, and passes play and
 * stop requests on to it. Two gates are kept apart: soundActive decides whether new plays start,
 * and the device mute, which SetSoundVolume sets, decides whether anything is heard. Initialize
 * fills the map that the lookups read, and the advertisement handlers change soundActive alone.
 */
#include "services/AudioManager.h"

#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/MainManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "services/PlayerSwitches.h"
#include "services/ScriptableAudio.h"

#include <string>

namespace Kel::Managers {

using Audio::AudioID;
using Events::Callback;

void AudioManager::Initialize() {
    if (isInitlialize)
        return;
    // Set before the checks below, so a later call does nothing even if this one stops partway.
    isInitlialize = true;

    ENGINE_REQUIRE(scriptableAudio, "AudioManager.Initialize: no sound data is assigned; the "
                                    "game stays silent");
    const auto& authored = scriptableAudio->AudioData();
    for (int value = 0; value < Audio::AudioIDCount; ++value) {
        const auto id = static_cast<AudioID>(value);
        // A short list costs only the sounds it lacks: with three entries, value 3 (Fly) is logged
        // and skipped, and the others still get their sources.
        if (static_cast<std::size_t>(value) >= authored.size()) {
            engine::Log::Error("AudioManager.Initialize: the sound data has no entry for " +
                               std::string(Audio::AudioIDName(id)) + " (index " +
                               std::to_string(value) + ")");
            continue;
        }
        // The entry is copied into the map and initialised there, so the source and pitch land in
        // the copy and not in the shared data.
        Audio::AudioData& sound =
            soundDict.insert_or_assign(id, authored[static_cast<std::size_t>(value)]).first->second;
        sound.Initialize(Owner().AddComponent<engine::AudioSource>());
    }

    // Done before the bus is looked up, so the player's switch takes effect even when there is no
    // bus.
    SetSoundVolume(SoundSwitch());

    Events::EventManager* bus = MainManager::Instance()->EventManager();
    ENGINE_REQUIRE(bus, "AudioManager.Initialize: there is no event bus; sounds are not "
                        "silenced during advertisements");
    bus->Register(EventTypes::ADSOpen, Callback::Of<&AudioManager::ADSOpen>(*this), false);
    bus->Register(EventTypes::ADSClose, Callback::Of<&AudioManager::ADSClose>(*this), false);
}

void AudioManager::PlayAudio(AudioID audioEnum) {
    // Comes before the lookup, so a blocked request for an unknown sound is not logged either.
    if (!soundActive)
        return;
    if (Audio::AudioData* sound = Find(audioEnum, "PlayAudio"))
        sound->PlaySound();
}

void AudioManager::StopAudio(AudioID audioEnum) {
    if (Audio::AudioData* sound = Find(audioEnum, "StopAudio"))
        sound->StopSound();
}

void AudioManager::PlayTestAudio() {
    PlayAudio(testAudioID);
}

void AudioManager::SetSoundVolume(bool targetSoundValue) {
    soundActive = targetSoundValue;
    // An advertisement only blocks new plays; the device's mute is the player's switch alone.
    engine::Runtime::Current().Audio().SetMuted(!targetSoundValue);
}

void AudioManager::SetMusicVolume(bool /*targetSoundValue*/) {}

// Unlike Find, this logs nothing for a missing sound, so a caller can use it to ask whether the
// sound exists.
const Audio::AudioData* AudioManager::Sound(AudioID audioEnum) const {
    const auto found = soundDict.find(audioEnum);
    return found == soundDict.end() ? nullptr : &found->second;
}

void AudioManager::ADSOpen(const Events::EventArgs* /*args*/) {
    engine::Log::Info("ADSOpen");
    soundActive = false;
}

void AudioManager::ADSClose(const Events::EventArgs* /*args*/) {
    engine::Log::Info("ADSClose");
    // Reads the switch afresh instead of restoring a saved value, so a change made during the
    // advertisement counts.
    soundActive = SoundSwitch();
}

Audio::AudioData* AudioManager::Find(AudioID audioEnum, const char* operation) {
    const auto found = soundDict.find(audioEnum);
    if (found != soundDict.end())
        return &found->second;
    // An id without an entry and a call before Initialize both end here, since the map is empty
    // until then; the suffix tells them apart.
    engine::Log::Error(std::string("AudioManager.") + operation + ": there is no sound " +
                       std::to_string(static_cast<int>(audioEnum)) +
                       (isInitlialize ? "" : " (the audio manager is not initialised)"));
    return nullptr;
}

bool AudioManager::SoundSwitch() {
    if (const Managers::PlayerSwitches* settings = MainManager::Instance()->PlayerSwitches())
        return settings->SoundFx();
    engine::Log::Error("AudioManager: there is no settings manager; sound effects stay on");
    return true;
}

} // namespace Kel::Managers
