#pragma once

#include "services/MainManagerHarness.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/VertexAnimator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "game/archery/ArcherBlock.h"
#include "services/AudioManager.h"
#include "services/PoolElement.h"
#include "services/PoolingManager.h"
#include "services/ScriptableAudio.h"
#include "services/ScriptablePooling.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// The pieces the game tests build their levels from: pools of every kind, every sound on a
// recording device, markers, enemy bodies and archer tiles. Managers are handed to the main
// manager, where the game looks for them.
namespace Kel::Testing {

/// The template one pool copies, chosen by its kind; `name` is the kind's member name.
using PoolTemplateFor = std::function<std::shared_ptr<const engine::ObjectTemplate>(
    Managers::Pool::PoolID kind, const std::string& name)>;
/// How many objects the pool of a kind starts with.
using PoolSizeFor = std::function<std::int32_t(Managers::Pool::PoolID kind)>;

/// A pooled object with nothing on it but its pool element.
inline std::shared_ptr<const engine::ObjectTemplate> PlainPooledTemplate(const std::string& name) {
    return std::make_shared<const engine::ObjectTemplate>(
        name, [](engine::SceneObject& root) { root.AddComponent<Managers::Pool::PoolElement>(); },
        false);
}

/// A pooled effect: the pool element and a particle system.
inline std::shared_ptr<const engine::ObjectTemplate> PooledEffectTemplate(const std::string& name) {
    return std::make_shared<const engine::ObjectTemplate>(
        name,
        [](engine::SceneObject& root) {
            root.AddComponent<Managers::Pool::PoolElement>();
            root.AddComponent<engine::ParticleSystem>();
        },
        false);
}

/// Pool entries for every kind in PoolID order, each going back to its pool when
/// deactivated; two objects of each kind unless `sizeFor` says otherwise.
inline std::shared_ptr<Managers::Pool::ScriptablePooling>
PoolsOfEveryKind(const PoolTemplateFor& templateFor, const PoolSizeFor& sizeFor = {}) {
    auto data = std::make_shared<Managers::Pool::ScriptablePooling>();
    for (int i = 0; i < Managers::Pool::PoolIDCount; ++i) {
        const auto kind = static_cast<Managers::Pool::PoolID>(i);
        const std::string name(Managers::Pool::PoolIDName(kind));
        data->poolObjects.push_back(
            {templateFor(kind, name), name, sizeFor ? sizeFor(kind) : 2, true});
    }
    return data;
}

/// A started pooling manager filling its pools from `data`, made the main manager's. Whoever
/// builds it calls OnApplicationQuit on it before the runtime goes.
inline Managers::PoolingManager*
MakePools(MainManagerHarness& harness,
          std::shared_ptr<const Managers::Pool::ScriptablePooling> data,
          const std::string& holderName = "Pools", const std::string& parentName = "PoolParent") {
    engine::SceneObject* holder = engine::CreateObject(holderName);
    auto* pools = holder->AddComponent<Managers::PoolingManager>();
    pools->poolParent = &engine::CreateObject(parentName, &holder->GetTransform())->GetTransform();
    harness.main->SetPoolingManager(pools);
    pools->poolingData = std::move(data);
    pools->Initialize();
    return pools;
}

/// Puts a recording audio device into the runtime; the runtime owns it.
inline engine::RecordingAudioDevice* UseRecordingAudio(engine::Runtime& runtime) {
    auto device = std::make_unique<engine::RecordingAudioDevice>();
    engine::RecordingAudioDevice* recording = device.get();
    runtime.SetAudioDevice(std::move(device));
    return recording;
}

/// A started audio manager with every sound of the game, each a 10 ms silent clip named after
/// its AudioID member, made the main manager's.
inline Managers::AudioManager* MakeAudioOfEverySound(MainManagerHarness& harness) {
    auto data = std::make_shared<Managers::Audio::ScriptableAudio>();
    for (int i = 0; i < Managers::Audio::AudioIDCount; ++i) {
        Managers::Audio::AudioData sound;
        sound.audioName =
            std::string(Managers::Audio::AudioIDName(static_cast<Managers::Audio::AudioID>(i)));
        sound.clip =
            engine::AudioClip::FromPcm16(sound.audioName, 8000, std::vector<std::int16_t>(80, 0));
        data->audioData.push_back(std::move(sound));
    }
    auto* audio = engine::CreateObject("Audio")->AddComponent<Managers::AudioManager>();
    audio->scriptableAudio = data;
    audio->Initialize();
    harness.main->SetAudioManager(audio);
    return audio;
}

/// The clip names played on `device`, oldest first.
inline std::vector<std::string> PlayedClipNames(const engine::RecordingAudioDevice& device) {
    std::vector<std::string> names;
    for (const auto& play : device.Plays())
        names.push_back(play.clipName);
    return names;
}

/// Steps frames of `frame` seconds through `step` until `seconds` have passed.
template <class StepFrame>
void StepFor(float seconds, float frame, StepFrame step) {
    for (float passed = 0.0f; passed + frame * 0.5f < seconds; passed += frame)
        step(frame);
}

/// An empty object named `name` under `parent`, placed at the world `position`.
inline engine::Transform& MakeMarker(engine::SceneObject& parent, const char* name,
                                     engine::Vector3 position) {
    engine::SceneObject* object = engine::CreateObject(name, &parent.GetTransform());
    object->GetTransform().SetPosition(position);
    return object->GetTransform();
}

/// An enemy's body as the archers find it: an object named "Enemy" tagged "Enemy" on `layer`,
/// standing at `position`, with a box collider, which is returned.
inline engine::BoxCollider* MakeEnemyBody(engine::Vector3 position, int layer) {
    engine::SceneObject* body = engine::CreateObject("Enemy");
    body->SetTag("Enemy");
    body->SetLayer(layer);
    body->GetTransform().SetPosition(position);
    return body->AddComponent<engine::BoxCollider>();
}

/// An archer tile named `name` under `parent`, standing at `position`: the block of `row`
/// with its shot start 1 unit above the tile. The archer itself is added by the caller.
inline Bowline::ArcherBlock* MakeArcherTile(engine::SceneObject& parent, const std::string& name,
                                            engine::Vector3 position,
                                            Bowline::ArcherBlockArea row) {
    engine::SceneObject* tile = engine::CreateObject(name, &parent.GetTransform());
    tile->GetTransform().SetPosition(position);
    engine::SceneObject* start = engine::CreateObject("ShotStart", &tile->GetTransform());
    start->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto* block = tile->AddComponent<Bowline::ArcherBlock>();
    block->ArcherBlockArea = row;
    block->ShotStartPosition = &start->GetTransform();
    return block;
}

/// An archer's animator on `archer` with `clips`, each half a second and played once; made
/// the block's.
inline engine::VertexAnimator* AddArcherAnimator(Bowline::ArcherBlock& block,
                                                 engine::SceneObject& archer,
                                                 std::initializer_list<const char*> clips) {
    auto* animator = archer.AddComponent<engine::VertexAnimator>();
    for (const char* clip : clips)
        animator->AddClip(engine::AnimationClip(clip, 0.5f, false));
    block.ArcherAnimator = animator;
    return animator;
}

} // namespace Kel::Testing
