/*
 * Makes the level's controllers reachable through one shared Instance and starts their event
 * subscriptions. OnCreate claims Instance, and RegisterAllClass later calls the register method of
 * four controllers in a fixed order.
 */
#include "game/archery/GameClassesReferences.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/archery/ArcherAddController.h"
#include "game/archery/PlayerShotController.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/skills/LevelUpController.h"

namespace Kel::Bowline {

void GameClassesReferences::OnCreate() {
    MakeInstance();
}

void GameClassesReferences::MakeInstance() {
    // The first live registry wins and a second one leaves it in place. A Ref to an unloaded
    // registry tests as empty, so the next level's registry can take over.
    if (!Instance)
        Instance = this;
}

void GameClassesReferences::RegisterAllClass() {
    // Each controller is tested separately, so one missing reference costs only its own
    // subscriptions.
    if (Bowline::PlayerShotController* shots = PlayerShotController.Get())
        shots->RegisterPlayerShotController();
    else
        engine::Log::Error("GameClassesReferences.RegisterAllClass: no PlayerShotController");
    if (Bowline::LevelUpController* levelUp = LevelUpController.Get())
        levelUp->RegisterLevelUpController();
    else
        engine::Log::Error("GameClassesReferences.RegisterAllClass: no LevelUpController");
    if (Bowline::EnemySpawnManager* spawner = EnemySpawnManager.Get())
        spawner->RegisterEnemySpawnManager();
    else
        engine::Log::Error("GameClassesReferences.RegisterAllClass: no EnemySpawnManager");
    if (Bowline::ArcherAddController* archers = ArcherAddController.Get())
        archers->RegisterArcherAddController();
    else
        engine::Log::Error("GameClassesReferences.RegisterAllClass: no ArcherAddController");
}

} // namespace Kel::Bowline
