#pragma once

#include "game/TestLevelParts.h"
#include "game/archery/ArcherBlockFixture.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/VertexAnimator.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/enemies/BombEnemy.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyDeadListener.h"
#include "game/enemies/GiantEnemy.h"
#include "game/enemies/LowEnemy.h"
#include "game/enemies/SkillSpecificCallController.h"
#include "game/skills/LevelUpController.h"
#include "services/AudioManager.h"
#include "services/PoolingManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Kel::Bowline::Testing {

/// A level for enemies, built in code: eight archer tiles along x at z 0 (three open), the
/// dead-listener with one long wave, the area-strike controller on the enemy layer, the pools
/// (for the burning and explosion effects) and the sounds on a recording device. Enemies are
/// made from a small template: a tagged body with a box collider, a mesh parent holding the
/// arrow parent and the hit point, a burning-effect placement and three pieces at rest.
class EnemyLevel {
public:
    static constexpr int EnemyLayer = 8;
    static constexpr std::size_t PieceCount = 3;
    /// The attack line's z; archer tiles stand at z 0.
    static constexpr float AttackLineZ = 4.0f;

    EnemyLevel() {
        audioDevice = Kel::Testing::UseRecordingAudio(archers.harness.runtime);
        pools = Kel::Testing::MakePools(
            archers.harness,
            Kel::Testing::PoolsOfEveryKind([](Managers::Pool::PoolID, const std::string& name) {
                return Kel::Testing::PlainPooledTemplate(name);
            }));
        audio = Kel::Testing::MakeAudioOfEverySound(archers.harness);
        listener = archers.level->AddComponent<EnemyDeadListener>();
        archers.registry->EnemyDeadListener = listener;
        experience = archers.level->AddComponent<LevelUpController>();
        archers.registry->LevelUpController = experience;
        areaStrikes = archers.level->AddComponent<SkillSpecificCallController>();
        areaStrikes->enemyLayerMask = engine::LayerMask::Of({EnemyLayer});
        archers.registry->SkillSpecificCallController = areaStrikes;
        archers.archers->SetArcher();
        {
            engine::LogCapture quiet; // the level has no wave data of its own
            Step();
        }
        listener->waveTotalEnemyCount = {1000};
    }
    ~EnemyLevel() { pools->OnApplicationQuit(); }
    EnemyLevel(const EnemyLevel&) = delete;
    EnemyLevel& operator=(const EnemyLevel&) = delete;

    void Step(float seconds = 0.02f) { archers.harness.Step(seconds); }
    /// Steps frames of `frame` seconds until `seconds` have passed.
    void Run(float seconds, float frame = 0.02f) {
        Kel::Testing::StepFor(seconds, frame, [this](float each) { Step(each); });
    }

    /// A new enemy of class T standing at `position`, as the pool hands it out.
    template <class T = LowEnemy>
    T* AddEnemy(engine::Vector3 position, float startHealth = 100.0f) {
        engine::BoxCollider* collider = Kel::Testing::MakeEnemyBody(position, EnemyLayer);
        engine::SceneObject* body = &collider->Owner();
        engine::SceneObject* mesh = engine::CreateObject("Mesh", &body->GetTransform());
        auto* renderer = mesh->AddComponent<engine::MeshRenderer>();
        auto* animator = mesh->AddComponent<engine::VertexAnimator>();
        for (const char* clip : {"Run", "Die", "Spawn", "Attack"})
            animator->AddClip(engine::AnimationClip(clip, 0.5f, true));
        engine::SceneObject* arrowParent = engine::CreateObject("Arrows", &mesh->GetTransform());
        arrowParent->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        engine::SceneObject* hit = engine::CreateObject("ArrowHitPoint", &mesh->GetTransform());
        hit->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        engine::SceneObject* fxPlace = engine::CreateObject("Fire", &mesh->GetTransform());
        fxPlace->GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});

        auto* enemy = body->AddComponent<T>();
        enemy->StartHealth = startHealth;
        enemy->Health = startHealth;
        enemy->myCollider = collider;
        enemy->MeshParent = &mesh->GetTransform();
        enemy->EnemyAnimator = animator;
        enemy->ArrowTargetParent = &arrowParent->GetTransform();
        enemy->ArrowHitPoint = &hit->GetTransform();
        enemy->continuousDamageFxTransformInfo = &fxPlace->GetTransform();
        enemy->targetMeshRenderers.emplace_back(*renderer);
        enemy->orjMaterial = living;
        enemy->grayMaterial = dead;
        enemy->RunAnimationTrigger = "Run";
        enemy->DieAnimationTrigger = "Die";
        enemy->SpawnAnimationTrigger = "Spawn";
        enemy->AttackAnimationTrigger = "Attack";
        for (std::size_t i = 0; i < PieceCount; ++i) {
            engine::SceneObject* piece =
                engine::CreateObject("Piece " + std::to_string(i), &mesh->GetTransform());
            piece->GetTransform().SetLocalPosition({0.3f * static_cast<float>(i), 1.2f, 0.0f});
            auto* rigidbody = piece->AddComponent<engine::Rigidbody>();
            rigidbody->SetKinematic(true);
            enemy->ExplosionObjects.emplace_back(*rigidbody);
        }
        enemy->GetExplosionObjectInfo();
        if constexpr (std::is_base_of_v<BombEnemy, T>) {
            engine::SceneObject* bomb = engine::CreateObject("Bomb", &mesh->GetTransform());
            enemy->bombTransform = &bomb->GetTransform();
            enemy->fireParticle = bomb->AddComponent<engine::ParticleSystem>();
        }
        Step(); // first frame: the enemy takes the audio manager
        return enemy;
    }

    /// A loose arrow, as an arrow's contact hands it over.
    engine::Transform& AddArrow(engine::Vector3 position) {
        engine::SceneObject* arrow = engine::CreateObject("Arrow");
        arrow->GetTransform().SetPosition(position);
        return arrow->GetTransform();
    }

    std::size_t SoundCount(const std::string& clip) const {
        const std::vector<std::string> played = Kel::Testing::PlayedClipNames(*audioDevice);
        return static_cast<std::size_t>(std::count(played.begin(), played.end(), clip));
    }

    ArcherLevel archers;
    engine::RecordingAudioDevice* audioDevice = nullptr;
    Managers::PoolingManager* pools = nullptr;
    Managers::AudioManager* audio = nullptr;
    EnemyDeadListener* listener = nullptr;
    LevelUpController* experience = nullptr;
    SkillSpecificCallController* areaStrikes = nullptr;
    std::shared_ptr<engine::Material> living = std::make_shared<engine::Material>("Enemy");
    std::shared_ptr<engine::Material> dead = std::make_shared<engine::Material>("EnemyDead");
};

} // namespace Kel::Bowline::Testing
