/*
 * Builds a whole archer level in code, so that tests can drive blocks, archers and the services
 * around them without a scene file. The ArcherLevel constructor installs the recording haptics and
 * the settings, creates the controllers and links them through the registry, makes the blocks,
 * subscribes the fail counter and then steps one frame. Tests advance time through Step and read
 * the outcome from the accessors and the public members. The device behind `haptics` belongs to
 * the runtime; the fixture keeps a plain pointer to it.
 */
#pragma once

#include "game/TestLevelParts.h"

#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/EventTypes.h"
#include "data/SettingsManager.h"
#include "engine/haptics/RecordingHapticsDevice.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/archery/ArcherAddController.h"
#include "game/archery/ArcherBlock.h"
#include "game/archery/GameClassesReferences.h"
#include "game/archery/PlayerShotController.h"
#include "game/economy/IncrementalManager.h"
#include "game/economy/UpgradeItemData.h"
#include "services/MainManagerHarness.h"

#include <memory>
#include <string>
#include <vector>

namespace Kel::Bowline::Testing {

/// Counts the LevelFail raises.
class FailCounter {
public:
    int fails = 0;
    // The arguments are ignored, so a raise with null arguments counts as well.
    void LevelFail(const Managers::Events::EventArgs* /*args*/) { ++fails; }
};

/// A level with a row of archer blocks 1.5 units apart along x (block i at x = 1.5 i), each
/// with its archer, three tile pieces at rest and the three element particles; the registry
/// and the shot controller; haptics on a recording device with vibration on.
class ArcherLevel {
public:
    static constexpr float Spacing = 1.5f;
    // Sizes the `rest` array in MakeBlock, so a new count needs matching offsets there.
    static constexpr std::size_t PartCount = 3;

    explicit ArcherLevel(std::size_t blockCount = 8) {
        auto recording = std::make_unique<engine::RecordingHapticsDevice>();
        // Taken before the move, which leaves the unique_ptr empty.
        haptics = recording.get();
        harness.runtime.SetHapticsDevice(std::move(recording));
        settings = std::make_shared<Managers::SettingsManager>();
        // The manager and the fixture share one settings object, so a test can reach it through
        // `settings`.
        harness.main->SetSettingsManager(settings);
        settings->Initialize();

        level = engine::CreateObject("Level");
        registry = level->AddComponent<GameClassesReferences>();
        // Kept out of play: only its volley lists matter to the archers.
        engine::SceneObject* shotObject = engine::CreateObject("Shots", &level->GetTransform());
        // Switched off before the component goes on, so the controller is never attached to an
        // active object.
        shotObject->SetActive(false);
        shots = shotObject->AddComponent<PlayerShotController>();
        registry->PlayerShotController = shots;
        archers = level->AddComponent<ArcherAddController>();
        registry->ArcherAddController = archers;
        // The run bonuses hold the archer-count upgrade; kept out of play, so that they do
        // not set the archers up themselves.
        engine::SceneObject* bonusObject = engine::CreateObject("Bonuses", &level->GetTransform());
        bonusObject->SetActive(false);
        bonuses = bonusObject->AddComponent<IncrementalManager>();
        countData = std::make_shared<GameMechanics::IncrementalIdle::UpgradeItemData>();
        countData->name = "ArcherCount";
        countData->maxLevel = 13;
        countData->startPrice = 10.0f;
        countData->costPerUpdate = 2.0f;
        bonuses->countData = countData;
        registry->IncrementalManager = bonuses;
        // Blocks are appended in index order, which is what lets Block(i) find the tile at x = 1.5
        // i.
        for (std::size_t i = 0; i < blockCount; ++i)
            archers->archerBlocks.emplace_back(*MakeBlock(i));
        // Registered after the blocks are built, so a fail raised during the building would not be
        // counted.
        harness.main->EventManager()->Register(
            ::EventTypes::LevelFail,
            Managers::Events::Callback::Of<&FailCounter::LevelFail>(failCounter));
        Step(); // first frame: the controller takes the haptics
        // Drops whatever the first frame played, so Haptics() starts empty for the test.
        haptics->Clear();
    }

    // `seconds` is the length of one frame, not the total: Step(0.02f, 50) advances one second.
    void Step(float seconds = 0.02f, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            harness.Step(seconds);
    }

    // There is no bounds check; `i` must be below the block count given to the constructor.
    ArcherBlock& Block(std::size_t i) const { return *archers->archerBlocks[i]; }
    // Goes through the block's animator, so it needs ArcherAnimator to be set and to sit on the
    // archer object.
    engine::SceneObject& ArcherOf(std::size_t i) const { return Block(i).ArcherAnimator->Owner(); }
    std::vector<engine::HapticKind> Haptics() const { return haptics->PlayedKinds(); }
    /// Shooters in the volley, all rows together.
    std::size_t Shooters() const {
        return shots->frontShotStartPositions.size() + shots->midShotStartPositions.size() +
               shots->backShotStartPositions.size() + shots->firstShotStartPositions.size();
    }

    // Declared first, so it is built before the other members and destroyed after them.
    Kel::Testing::MainManagerHarness harness;
    engine::RecordingHapticsDevice* haptics = nullptr;
    std::shared_ptr<Managers::SettingsManager> settings;
    engine::SceneObject* level = nullptr;
    GameClassesReferences* registry = nullptr;
    PlayerShotController* shots = nullptr;
    ArcherAddController* archers = nullptr;
    IncrementalManager* bonuses = nullptr;
    std::shared_ptr<GameMechanics::IncrementalIdle::UpgradeItemData> countData;
    FailCounter failCounter;
    // The member initialisers run before the constructor body, so both materials exist when
    // MakeBlock hands them out.
    std::shared_ptr<engine::Material> normal = std::make_shared<engine::Material>("Archer");
    std::shared_ptr<engine::Material> gray = std::make_shared<engine::Material>("Dead");

private:
    ArcherBlock* MakeBlock(std::size_t i) {
        // The area repeats every four blocks: block 5 stands at x = 7.5 with area 5 % 4 = 1, and
        // the default eight blocks give two of each area.
        ArcherBlock* block = Kel::Testing::MakeArcherTile(
            *level, "Tile " + std::to_string(i), {Spacing * static_cast<float>(i), 0.0f, 0.0f},
            static_cast<ArcherBlockArea>(i % 4));
        engine::SceneObject& tile = block->Owner();

        engine::SceneObject* archer = engine::CreateObject("Archer", &tile.GetTransform());
        archer->GetTransform().SetLocalScale(engine::Vector3::One() * 1.5f);
        Kel::Testing::AddArcherAnimator(*block, *archer, {"Die", "ArcherStrecth", "ArcherThrow"});
        block->characterMeshRenderer = archer->AddComponent<engine::MeshRenderer>();
        // All blocks get the same two material objects, with the normal one on the renderer at the
        // start.
        block->characterMeshRenderer->SetMaterial(normal);
        block->orjMaterial = normal;
        block->grayMaterial = gray;

        block->openObjectParent =
            &engine::CreateObject("Open", &tile.GetTransform())->GetTransform();

        const engine::Vector3 rest[PartCount] = {
            {-0.4f, 0.3f, 0.0f}, {0.4f, 0.3f, 0.2f}, {0.0f, 0.3f, -0.4f}};
        for (std::size_t j = 0; j < PartCount; ++j) {
            engine::SceneObject* part =
                engine::CreateObject("Part " + std::to_string(j), &tile.GetTransform());
            part->GetTransform().SetLocalPosition(rest[j]);
            // The parts are turned by 0, 30 and 60 degrees, so each has a pose of its own and a
            // mix-up between them would show.
            part->GetTransform().SetLocalEulerAngles({0.0f, 30.0f * static_cast<float>(j), 0.0f});
            part->AddComponent<engine::BoxCollider>(engine::Vector3::One() * 0.3f);
            auto* body = part->AddComponent<engine::Rigidbody>();
            // Kinematic bodies are not moved by gravity or contacts, which keeps the parts in
            // their rest pose.
            body->SetKinematic(true);
            block->platformParts.emplace_back(*body);
        }
        // Called after the loop, when all the parts are listed and placed in their rest pose.
        block->GetPlatformPartInfos();

        block->bombArrowParticle = Particle(tile, "Bomb");
        block->fireArrowParticle = Particle(tile, "Fire");
        block->lightningArrowParticle = Particle(tile, "Lightning");
        return block;
    }

    static engine::ParticleSystem* Particle(engine::SceneObject& tile, const char* name) {
        engine::SceneObject* object = engine::CreateObject(name, &tile.GetTransform());
        auto* particle = object->AddComponent<engine::ParticleSystem>();
        // Starts inactive, so a test can tell when something switches the effect on.
        object->SetActive(false);
        return particle;
    }
};

} // namespace Kel::Bowline::Testing
