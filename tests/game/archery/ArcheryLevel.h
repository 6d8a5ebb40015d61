#pragma once

#include "game/TestLevelParts.h"
#include "game/archery/ArcherAddController.h"
#include "game/archery/ArcherBlock.h"
#include "game/archery/ArrowController.h"
#include "game/archery/ArrowSkillsController.h"
#include "game/archery/ArrowTarget.h"
#include "game/archery/CharacterTimerCircle.h"
#include "game/archery/GameClassesReferences.h"
#include "game/archery/PlayerShotController.h"
#include "game/archery/ShotCalculator.h"
#include "game/economy/LevelInfoPanel.h"
#include "game/skills/LevelUpController.h"
#include "game/skills/Skills.h"
#include "services/MainManagerHarness.h"

#include "core/EventRunner.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/VertexAnimator.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AudioManager.h"
#include "services/PoolElement.h"
#include "services/PoolingManager.h"

#include <memory>
#include <string>
#include <vector>

namespace Kel::Testing {

/// An enemy as the archers see it: a body tagged "Enemy" on the enemy layer with a box
/// collider, and the point homing arrows aim at.
class StandInEnemy : public Bowline::ArrowTarget {
public:
    engine::Ref<engine::Transform> arrowHitPoint;
    int arrowContacts = 0;

    void ArrowContact(engine::Transform& /*arrow*/, float /*arrowBaseDamage*/) override {
        ++arrowContacts;
    }
    void Damage(float /*damageValue*/, engine::Vector3 /*targetExplosionPoint*/) override {}
    engine::Transform* GetPreciseTarget() override { return arrowHitPoint.Get(); }
    void ContinuousDamageAction(float, float, std::int32_t, Kel::Managers::Pool::PoolID) override {}
};

/// An elemental arrow skill that only counts what the volley tells it.
class StandInArrowSkill : public Bowline::Skills {
public:
    int called = 0;
    int fired = 0;

    void SkillCalled() override {
        ++called;
        Ready = false;
    }
    void SkillFired() override { ++fired; }
};

/// A level with the shot controller and everything it talks to, built in code: the pools
/// (arrows with their controller, preview spheres), the sounds on a recording device, the
/// marker sweeping from z 0 to z 6, the target box, the timer ring and the registry. Archers
/// and enemies are added by each test.
class ArcheryLevel {
public:
    static constexpr int EnemyLayer = 8;

    ArcheryLevel() {
        audioDevice = UseRecordingAudio(harness.runtime);
        BuildPools();
        audio = MakeAudioOfEverySound(harness);
        BuildLevel();
    }
    ~ArcheryLevel() { pools->OnApplicationQuit(); }
    ArcheryLevel(const ArcheryLevel&) = delete;
    ArcheryLevel& operator=(const ArcheryLevel&) = delete;

    void Step(float seconds = 1.0f / 60.0f) { harness.Step(seconds); }
    /// Steps frames of `frame` seconds until `seconds` have passed.
    void Run(float seconds, float frame = 1.0f / 60.0f) {
        StepFor(seconds, frame, [this](float each) { Step(each); });
    }
    void Press() { Managers::Events::EventRunner::ButtonDown(); }
    void Release() { Managers::Events::EventRunner::ButtonUp(); }
    /// A press held until the aim phase has begun (the ring's 0.25 s, in 0.05 s frames).
    void PressAndAim() {
        Press();
        Run(0.25f, 0.05f);
    }

    /// An archer of the row at (x, 0, z); its arrows start 1 unit above it.
    Bowline::ArcherBlock* AddArcher(Bowline::ArcherBlockArea row, float x, float z = -2.0f) {
        Bowline::ArcherBlock* block = MakeArcherTile(*level, "Archer", {x, 0.0f, z}, row);
        AddArcherAnimator(*block, block->Owner(), {"ArcherStrecth", "ArcherThrow"});
        block->Live = true;
        shots->AddArcher(*block);
        archers->activeArcherBlocks.emplace_back(*block);
        return block;
    }

    /// An enemy standing at `position`, its hit point 1 unit up.
    StandInEnemy* AddEnemy(engine::Vector3 position) {
        engine::SceneObject* body = &MakeEnemyBody(position, EnemyLayer)->Owner();
        engine::SceneObject* hit = engine::CreateObject("ArrowHitPoint", &body->GetTransform());
        hit->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        auto* enemy = body->AddComponent<StandInEnemy>();
        enemy->arrowHitPoint = &hit->GetTransform();
        return enemy;
    }

    /// The arrows out of the pool now.
    std::vector<Bowline::ArrowController*> FlyingArrows() const {
        std::vector<Bowline::ArrowController*> flying;
        for (const auto& arrow : arrows)
            if (arrow && arrow->Owner().ActiveInHierarchy())
                flying.push_back(arrow.Get());
        return flying;
    }

    /// The clip names played on the recording device, oldest first.
    std::vector<std::string> PlayedSounds() const { return PlayedClipNames(*audioDevice); }

    MainManagerHarness harness;
    engine::RecordingAudioDevice* audioDevice = nullptr;
    Managers::PoolingManager* pools = nullptr;
    Managers::AudioManager* audio = nullptr;
    std::vector<engine::Ref<Bowline::ArrowController>> arrows;

    engine::SceneObject* level = nullptr;
    Bowline::GameClassesReferences* registry = nullptr;
    Bowline::PlayerShotController* shots = nullptr;
    Bowline::ArcherAddController* archers = nullptr;
    Bowline::ArrowSkillsController* arrowSkills = nullptr;
    Bowline::CharacterTimerCircle* ring = nullptr;
    Bowline::LevelUpController* levelUp = nullptr;
    /// The player-level widget the level-up controller drives.
    Bowline::LevelInfoPanel* infoPanel = nullptr;
    engine::Transform* marker = nullptr;
    engine::Transform* targetBox = nullptr;
    engine::Transform* previewStart = nullptr;
    engine::LineRenderer* mainTrajectory = nullptr;
    engine::SpriteRenderer* aimSprite = nullptr;

private:
    void BuildPools() {
        pools = MakePools(
            harness,
            PoolsOfEveryKind([this](Managers::Pool::PoolID kind,
                                    const std::string& name) { return PooledTemplate(kind, name); },
                             [](Managers::Pool::PoolID kind) {
                                 return kind == Managers::Pool::PoolID::Arrow ? 16 : 2;
                             }));
    }

    std::shared_ptr<const engine::ObjectTemplate> PooledTemplate(Managers::Pool::PoolID kind,
                                                                 const std::string& name) {
        if (kind != Managers::Pool::PoolID::Arrow)
            return PlainPooledTemplate(name);
        return std::make_shared<const engine::ObjectTemplate>(
            name,
            [this](engine::SceneObject& root) {
                root.AddComponent<Managers::Pool::PoolElement>();
                engine::SceneObject* model = engine::CreateObject("Model", &root.GetTransform());
                auto* controller = root.AddComponent<Bowline::ArrowController>();
                controller->rotateTransform = &model->GetTransform();
                auto* trigger = root.AddComponent<engine::SphereCollider>();
                trigger->SetTrigger(true);
                controller->myCollider = trigger;
                arrows.emplace_back(*controller);
            },
            false);
    }

    void BuildLevel() {
        level = engine::CreateObject("Level");
        registry = level->AddComponent<Bowline::GameClassesReferences>();
        auto* calculator = level->AddComponent<Bowline::ShotCalculator>();
        arrowSkills = level->AddComponent<Bowline::ArrowSkillsController>();
        archers = level->AddComponent<Bowline::ArcherAddController>();
        shots = engine::CreateObject("Shots", &level->GetTransform())
                    ->AddComponent<Bowline::PlayerShotController>();
        registry->PlayerShotController = shots;
        registry->ShotCalculator = calculator;
        registry->ArrowSkillsController = arrowSkills;
        registry->ArcherAddController = archers;
        archers->playerShotController = shots;
        levelUp = level->AddComponent<Bowline::LevelUpController>();
        registry->LevelUpController = levelUp;
        infoPanel = engine::CreateObject("LevelInfoPanel")->AddComponent<Bowline::LevelInfoPanel>();
        engine::SceneObject* widget =
            engine::CreateObject("LevelWidget", &infoPanel->GetTransform());
        infoPanel->LevelParent = &widget->GetTransform();
        infoPanel->LevelText = engine::CreateObject("LevelText", &widget->GetTransform())
                                   ->AddComponent<engine::Text>();
        infoPanel->LevelProgressImage = engine::CreateObject("LevelBar", &widget->GetTransform())
                                            ->AddComponent<engine::Image>();
        widget->SetActive(false);
        levelUp->levelInfoPanel = infoPanel;

        marker = &Child("Marker", {1.0f, 0.0f, 3.0f});
        shots->shotTargetPoint = marker;
        shots->startTargetPosition = &Child("SweepStart", {0.0f, 0.0f, 0.0f});
        shots->endTargetPosition = &Child("SweepEnd", {0.0f, 0.0f, 6.0f});
        // Twelve units wide, ten deep, in front of the archers.
        targetBox = &Child("TargetBox", {0.0f, 0.0f, 10.0f});
        targetBox->SetLocalScale({12.0f, 4.0f, 10.0f});
        shots->referanceOverlabBoxCube = targetBox;
        shots->enemyLayerMask = engine::LayerMask::Of({EnemyLayer});
        previewStart = &Child("PreviewStart", {0.0f, 1.0f, -2.0f});
        shots->mainTrajectoryStartPoint = previewStart;
        mainTrajectory = Child("MainTrajectory", {}).Owner().AddComponent<engine::LineRenderer>();
        shots->mainTrajectory = mainTrajectory;
        aimSprite = Child("AimSprite", {}).Owner().AddComponent<engine::SpriteRenderer>();
        shots->targetLineSpriteRenderer = aimSprite;
        shots->spriteOpenColor = engine::Color::White();
        shots->spriteCloseColor = engine::Color::Clear();
        aimSprite->SetColour(engine::Color::Clear());
        ring = Child("TimerRing", {}).Owner().AddComponent<Bowline::CharacterTimerCircle>();
        shots->characterTimerCircle = ring;

        registry->RegisterAllClass();
        // First frame: the shot controller takes its pools, sounds and registry entries.
        Step();
        audioDevice->ClearCalls();
    }

    engine::Transform& Child(const char* name, engine::Vector3 position) {
        return MakeMarker(*level, name, position);
    }
};

} // namespace Kel::Testing
