#pragma once

#include "game/TestLevelParts.h"

#include "core/EventManager.h"
#include "core/EventRunner.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/archery/GameClassesReferences.h"
#include "game/economy/LevelInfoPanel.h"
#include "game/economy/MoneyExplosionManager.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyDeadListener.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/enemies/SpecialGoToPool.h"
#include "game/skills/LevelUpController.h"
#include "levels/LevelController.h"
#include "levels/LevelInfo.h"
#include "services/MainManagerHarness.h"
#include "services/PoolElement.h"
#include "services/PoolingManager.h"

#include <memory>
#include <string>
#include <vector>

namespace Kel::Bowline::Testing {

using Managers::Pool::PoolID;

/// One enemy put into play, as the spawner handed it over.
struct SpawnRecord {
    EnemyBase* enemy = nullptr;
    PoolID kind = PoolID::Currency;
    engine::Vector3 spawnPoint;
    engine::Vector3 firstMove;
    engine::Vector3 secondMove;
    double gameTime = 0.0;
    engine::Vector3 eulerAngles;
};

/// An enemy that notes where it was told to appear and walk instead of walking there.
class RecordingEnemy : public EnemyBase {
public:
    std::vector<SpawnRecord>* spawns = nullptr;

    void SpawnAndMove(engine::Vector3 spawnPoint, engine::Vector3 firstMoveTargetPosition,
                      engine::Vector3 secondMoveTargetPosition) override {
        if (spawns)
            spawns->push_back({this, Owner().GetComponent<Managers::Pool::PoolElement>()->PoolId(),
                               spawnPoint, firstMoveTargetPosition, secondMoveTargetPosition,
                               engine::Runtime::Current().GetTime().GameTime(),
                               GetTransform().EulerAngles()});
    }
};

/// Counts the raises of one event.
struct EventCounter {
    int count = 0;
    std::vector<double> gameTimes;
    void Raised(const Managers::Events::EventArgs* /*args*/) {
        ++count;
        gameTimes.push_back(engine::Runtime::Current().GetTime().GameTime());
    }
};

/// A level with pools of recording enemies, a registry, a level controller whose chosen
/// variant carries `waves`, a spawner with the given areas and a kill tracker showing its
/// wave on a text and a bar. Nothing has run a frame until Start().
class EnemiesLevel {
public:
    static constexpr float AttackLineZ = 4.0f;
    static inline const engine::Vector3 SecondMovePoint{0.0f, 0.0f, 1.5f};

    EnemiesLevel(std::vector<WaveInfos> waves, std::vector<SpawnPoint> areas) {
        MakePools();
        engine::SceneObject* root = engine::CreateObject("Level");
        level = root;
        registry = root->AddComponent<GameClassesReferences>();

        engine::SceneObject* variant = engine::CreateObject("Variant", &root->GetTransform());
        variant->SetActive(false);
        variant->AddComponent<LevelInfo>()->WaveInfos = std::move(waves);
        engine::SceneObject* controllerObject =
            engine::CreateObject("LevelController", &root->GetTransform());
        controllerObject->SetActive(false);
        auto* controller = controllerObject->AddComponent<LevelController>();
        controller->levels = {variant};
        controllerObject->SetActive(true);
        registry->LevelController = controller;

        engine::SceneObject* spawnerObject = engine::CreateObject("Spawner", &root->GetTransform());
        spawner = spawnerObject->AddComponent<EnemySpawnManager>();
        spawner->spawnPoints = std::move(areas);
        spawner->enemyMovePosition1 = &Marker("AttackLine", {9.0f, 3.0f, AttackLineZ});
        spawner->enemyMovePosition2 = &Marker("SecondMove", SecondMovePoint);
        registry->EnemySpawnManager = spawner;

        listener = engine::CreateObject("DeadListener", &root->GetTransform())
                       ->AddComponent<EnemyDeadListener>();
        experience = engine::CreateObject("LevelUp", &root->GetTransform())
                         ->AddComponent<LevelUpController>();
        listener->levelUpController = experience;
        panel = engine::CreateObject("LevelInfoPanel")->AddComponent<LevelInfoPanel>();
        panel->WaveText = engine::CreateObject("WaveText")->AddComponent<engine::Text>();
        panel->WaveProgressImage = engine::CreateObject("WaveBar")->AddComponent<engine::Image>();
        listener->levelInfoPanel = panel;
        // Without a money manager the pickups fly but nobody pays; the kill tracker keeps this.
        money = engine::CreateObject("MoneyExplosion")->AddComponent<MoneyExplosionManager>();
        listener->moneyExplosionManager = money;
        registry->EnemyDeadListener = listener;

        harness.Bus().Register(EventTypes::LevelSuccess,
                               Managers::Events::Callback::Of<&EventCounter::Raised>(successes));
    }
    ~EnemiesLevel() { pools->OnApplicationQuit(); }

    /// The first frame (components start), then the subscriptions the level flow makes.
    void Start() {
        Step(0.01f);
        engine::LogCapture quiet; // the controllers of other subsystems are not in this level
        registry->RegisterAllClass();
    }
    /// The player's first touch.
    void Touch() { Managers::Events::EventRunner::LevelStart2(); }
    /// Start(), the first touch, then `seconds` of play.
    void StartAndPlay(float seconds) {
        Start();
        Touch();
        Run(seconds);
    }

    void Step(float seconds) { harness.Step(seconds); }
    /// Steps frames of `frame` seconds until `seconds` have passed.
    void Run(float seconds, float frame = 0.01f) {
        const int frames = static_cast<int>(seconds / frame + 0.5f);
        for (int i = 0; i < frames; ++i)
            harness.Step(frame);
    }
    double GameTime() { return harness.runtime.GetTime().GameTime(); }

    /// Reports the death of every recorded enemy from `first` on, as a paid kill.
    void KillFrom(std::size_t first, bool paid = true) {
        const std::size_t last = spawns.size();
        for (std::size_t i = first; i < last; ++i)
            listener->DeadEnemy(*spawns[i].enemy, spawns[i].enemy->GetTransform().Position(), paid);
    }

    std::string WaveText() const { return panel->WaveText->String(); }
    float WaveFill() const { return panel->WaveProgressImage->FillAmount(); }

    static WaveInfos Wave(std::vector<SpawnInfo> groups) { return WaveInfos{std::move(groups)}; }
    static SpawnInfo Group(SpawnPointArea area, int count, float wait = 2.0f,
                           PoolID kind = PoolID::EnemyLevel1) {
        return SpawnInfo{area, std::vector<PoolID>(static_cast<std::size_t>(count), kind), wait};
    }
    /// An area of `count` positions in a row across the field at z = 30.
    static SpawnPoint Area(SpawnPointArea area, int count, float z = 30.0f) {
        SpawnPoint points{area, {}};
        for (int i = 0; i < count; ++i)
            points.SpawnPoints.push_back({-4.0f + 2.0f * static_cast<float>(i), 0.5f, z});
        return points;
    }

    Kel::Testing::MainManagerHarness harness;
    Managers::PoolingManager* pools = nullptr;
    engine::SceneObject* level = nullptr;
    GameClassesReferences* registry = nullptr;
    EnemySpawnManager* spawner = nullptr;
    EnemyDeadListener* listener = nullptr;
    LevelUpController* experience = nullptr;
    LevelInfoPanel* panel = nullptr;
    MoneyExplosionManager* money = nullptr;
    std::vector<SpawnRecord> spawns;
    EventCounter successes;

private:
    engine::Transform& Marker(const char* name, engine::Vector3 position) {
        return Kel::Testing::MakeMarker(*level, name, position);
    }

    void MakePools() {
        pools = Kel::Testing::MakePools(
            harness, Kel::Testing::PoolsOfEveryKind([this](PoolID kind, const std::string& name) {
                const bool enemy = kind >= PoolID::EnemyLevel1 && kind <= PoolID::EnemyGiantLevel6;
                return enemy ? EnemyTemplate(name) : Kel::Testing::PooledEffectTemplate(name);
            }));
    }

    std::shared_ptr<const engine::ObjectTemplate> EnemyTemplate(const std::string& name) {
        return std::make_shared<const engine::ObjectTemplate>(
            name,
            [this](engine::SceneObject& root) {
                auto* element = root.AddComponent<Managers::Pool::PoolElement>();
                auto* enemy = root.AddComponent<RecordingEnemy>();
                enemy->spawns = &spawns;
                auto* hook = root.AddComponent<SpecialGoToPool>();
                hook->enemyBase = enemy;
                element->specialGoToPool = hook;
                engine::SceneObject* body = engine::CreateObject("Body", &root.GetTransform());
                body->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
                body->SetTag("Enemy");
                enemy->myCollider = body->AddComponent<engine::BoxCollider>();
            },
            false);
    }
};

} // namespace Kel::Bowline::Testing
