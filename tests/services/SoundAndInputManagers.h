#pragma once

#include "core/MainManager.h"
#include "engine/audio/Synth.h"
#include "engine/scene/SceneObject.h"
#include "input/InputControl.h"
#include "input/InputManager.h"
#include "services/AudioID.h"
#include "services/AudioManager.h"
#include "services/ScriptableAudio.h"

#include <memory>
#include <string>

namespace Kel::Testing {

/// One short tone per sound, each a little higher than the one before; the hit sound
/// (ShotEnemy) rises from pitch 1 to 2 in steps of a quarter, the others keep pitch 1.
inline std::shared_ptr<Managers::Audio::ScriptableAudio> TestSounds() {
    namespace Audio = Managers::Audio;
    auto sounds = std::make_shared<Audio::ScriptableAudio>();
    for (int i = 0; i < Audio::AudioIDCount; ++i) {
        Audio::AudioData sound;
        sound.audioName = std::string(Audio::AudioIDNames[static_cast<std::size_t>(i)]);
        sound.clip = engine::synth::MakeClip(
            sound.audioName, 8000,
            engine::synth::Tone(engine::synth::Waveform::Sine, 200.0f * (i + 1), 0.1f, 8000));
        sound.volume = 0.5f;
        sound.minPitch = 1;
        sound.maxPitch = 2;
        sound.pitchIncrementValue = 0.25f;
        sound.picthIncreaseMode = i == static_cast<int>(Audio::AudioID::ShotEnemy);
        sounds->audioData.push_back(sound);
    }
    return sounds;
}

/// Puts an audio manager (with TestSounds) and an input manager (with a controller that
/// raises nothing) on `root` and hands them to the main manager, as a manager scene does.
inline Managers::AudioManager* AddSoundAndInputManagers(engine::SceneObject& root,
                                                        Managers::MainManager& main) {
    auto* audio = root.AddComponent<Managers::AudioManager>();
    audio->scriptableAudio = TestSounds();
    main.SetAudioManager(audio);
    auto* input = root.AddComponent<Managers::InputManager>();
    input->controlSystem = root.AddComponent<InputSystem::InputControl>();
    main.SetInputManager(input);
    return audio;
}

} // namespace Kel::Testing
