/*
 * Turns the level's wave data into walking enemies. LevelStart2 starts a routine for the current
 * wave, which waits, then places its groups one after another through SpawnEnemy. The routine does
 * not watch for deaths: WaveCompleted is called from outside when a wave is cleared, and either
 * starts the next routine or schedules the win. OnStart has to run before the first wave, since it
 * fetches both the pools and the waves.
 */
#include "game/enemies/EnemySpawnManager.h"

#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/EventRunner.h"
#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/timers/TimerManager.h"
#include "game/archery/ArcherAddController.h"
#include "game/archery/GameClassesReferences.h"
#include "game/enemies/EnemyBase.h"
#include "levels/LevelController.h"
#include "levels/LevelInfo.h"
#include "services/PoolingManager.h"

#include <cstddef>
#include <string>

namespace Kel::Bowline {

using Managers::Events::Callback;

void EnemySpawnManager::OnStart() {
    poolingManager = Managers::MainManager::Instance()->PoolingManager();
    GameClassesReferences* registry = GameClassesReferences::Instance.Get();
    Bowline::LevelController* level = registry ? registry->LevelController.Get() : nullptr;
    Bowline::LevelInfo* info = level ? level->LevelInfo.Get() : nullptr;
    ENGINE_REQUIRE(info, "EnemySpawnManager: the level has no LevelInfo, so there are no waves");
    // The waves are copied, so later changes to the LevelInfo do not reach this level's play.
    waveInfos = info->WaveInfos;
}

void EnemySpawnManager::RegisterEnemySpawnManager() {
    Managers::Events::EventManager* bus = Managers::MainManager::Instance()->EventManager();
    ENGINE_REQUIRE(bus, "EnemySpawnManager.RegisterEnemySpawnManager: there is no event bus");
    bus->Register(EventTypes::LevelStart2, Callback::Of<&EnemySpawnManager::EnemyStartSpawn>(*this),
                  true);
}

void EnemySpawnManager::EnemyStartSpawn(const Managers::Events::EventArgs* /*args*/) {
    StartRoutine(EnemySpawnAction());
}

engine::Routine EnemySpawnManager::EnemySpawnAction() {
    // The index is read once, before the first wait, so this routine stays on its wave even if
    // waveCounter moves on meanwhile.
    const auto wave = static_cast<std::size_t>(waveCounter);
    if (waveCounter < 0 || wave >= waveInfos.size())
        co_return;
    co_await engine::WaitSeconds{WaveStartDelay};
    // A copy, so that a group spawned here cannot change the list being played.
    const std::vector<SpawnInfo> groups = waveInfos[wave].Wave;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const SpawnInfo& group = groups[i];
        // A group whose area has no entry places nobody, but its wait below still passes.
        if (const std::vector<engine::Vector3>* points = GetTargetTransforms(group.TargetArea)) {
            // Copied too: placing an enemy must not move the positions still to be used.
            const std::vector<engine::Vector3> positions = *points;
            // Kinds and positions are paired by index and the shorter list ends the loop: 5 kinds
            // with 3 positions give 3 enemies.
            for (std::size_t j = 0; j < group.SpawnEnemyTypes.size() && j < positions.size(); ++j)
                SpawnEnemy(group.SpawnEnemyTypes[j], positions[j]);
        }
        // The last group's wait is not used. With waits of 2, 3 and 4 seconds the groups appear
        // 0.25, 2.25 and 5.25 seconds after the wave starts.
        if (i + 1 == groups.size())
            co_return;
        co_await engine::WaitSeconds{group.WaitNextWaveTime};
    }
}

void EnemySpawnManager::SpawnEnemy(Managers::Pool::PoolID targetEnemy, engine::Vector3 spawnPoint) {
    ENGINE_REQUIRE(poolingManager, "EnemySpawnManager.SpawnEnemy: there are no pools");
    ENGINE_REQUIRE(enemyMovePosition1 && enemyMovePosition2,
                   "EnemySpawnManager.SpawnEnemy: the enemy move positions are not set");
    // Taken at the hidden position because SpawnAndMove leaves the enemy there for a moment before
    // putting it at its spawn point.
    engine::SceneObject* enemy = poolingManager->GetObjectById(targetEnemy, HiddenSpawnPosition,
                                                               engine::Quaternion::Identity());
    ENGINE_REQUIRE(enemy, "EnemySpawnManager.SpawnEnemy: the pools have no enemy of kind " +
                              std::string(Managers::Pool::PoolIDName(targetEnemy)));
    // Enemies face the archers, down the world's -z.
    enemy->GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    EnemyBase* enemyBase = enemy->GetComponent<EnemyBase>();
    ENGINE_REQUIRE(enemyBase, "EnemySpawnManager.SpawnEnemy: '" + enemy->Name() +
                                  "' from the pools is not an enemy");
    // Keeping the spawn point's x makes the walk run straight along z: a spawn at (3, 0, 40) with
    // the marker at z 5 walks to (3, 0, 5).
    const engine::Vector3 attackLine{spawnPoint.x, 0.0f, enemyMovePosition1->Position().z};
    enemyBase->SpawnAndMove(spawnPoint, attackLine, enemyMovePosition2->Position());
}

// The pointer leads into spawnPoints, so it holds only until that list is changed; the spawning
// routine copies the positions before using them.
const std::vector<engine::Vector3>*
EnemySpawnManager::GetTargetTransforms(SpawnPointArea area) const {
    for (const SpawnPoint& entry : spawnPoints)
        if (entry.SpawnPointArea == area)
            return &entry.SpawnPoints;
    return nullptr;
}

// Must be called once per cleared wave: a second call would skip a wave, and its index would no
// longer match the kill tracker's.
void EnemySpawnManager::WaveCompleted() {
    ++waveCounter;
    if (static_cast<std::size_t>(waveCounter) < waveInfos.size()) {
        StartRoutine(EnemySpawnAction());
        return;
    }
    // The level is won once; a late report after the last wave does not win it again.
    if (levelSuccessScheduled_)
        return;
    levelSuccessScheduled_ = true;
    // The lost state is read when the timer fires, not when it is set, so a loss within the 0.2
    // seconds still stops the win. The subscription is kept in a member so that it outlives this
    // call.
    levelSuccessTimer_ = engine::Runtime::Current().Timers().After(
        LevelSuccessDelay,
        [] {
            // The enemy that takes the last archer dies in its attack, and may be the last
            // one: the level was lost then, and that death must not count it as won as well.
            const GameClassesReferences* registry = GameClassesReferences::Instance.Get();
            const ArcherAddController* archers =
                registry ? registry->ArcherAddController.Get() : nullptr;
            // Without a registry or an archer controller no loss can be seen, and the win is
            // raised.
            if (archers && archers->endGame)
                return;
            Managers::Events::EventRunner::LevelSuccess();
        },
        &Owner());
}

void EnemySpawnManager::GetSpawnPoint() {
    ENGINE_REQUIRE(spawnPointTargetParent,
                   "EnemySpawnManager.GetSpawnPoint: spawnPointTargetParent is not set");
    spawnParents.clear();
    // Disabled markers are left out, so they take up no entry in spawnPoints.
    for (SpawnParent* marker :
         spawnPointTargetParent->Owner().GetComponentsInChildren<SpawnParent>())
        if (marker->Enabled())
            spawnParents.emplace_back(marker);
    // Checked before the loop, which indexes spawnPoints by marker number and adds no entries: 4
    // markers need at least 4 entries.
    ENGINE_REQUIRE(spawnParents.size() <= spawnPoints.size(),
                   "EnemySpawnManager.GetSpawnPoint: " + std::to_string(spawnParents.size()) +
                       " marker groups but only " + std::to_string(spawnPoints.size()) +
                       " spawnPoints entries");
    for (std::size_t i = 0; i < spawnParents.size(); ++i) {
        const SpawnParent& marker = *spawnParents[i];
        // Entry i takes the area and child positions of marker i, replacing what it held. Entries
        // beyond the last marker keep their old contents.
        spawnPoints[i].SpawnPointArea = marker.TargetArea;
        spawnPoints[i].SpawnPoints.clear();
        for (const auto& child : marker.Owner().Children())
            spawnPoints[i].SpawnPoints.push_back(child->GetTransform().Position());
    }
}

} // namespace Kel::Bowline
