#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "levels/LevelRegistry.h"

namespace Kel::Bowline {

class ArcherAddController;
class ArrowSkillsController;
class EnemyDeadListener;
class EnemySpawnManager;
class IncrementalManager;
class LevelController;
class LevelUpController;
class PlayerShotController;
class ShotCalculator;
class SkillManager;
class SkillSpecificCallController;

/// The level's registry of its game controllers, so that they reach each other without
/// searching the scene; once the level has loaded it subscribes them to the event bus, each
/// subscription dropped again at the level's end. One per level scene.
class GameClassesReferences : public engine::Component, public Managers::LevelRegistry {
public:
    /// The current level's registry; reads as empty once its level has been unloaded.
    static inline engine::Ref<GameClassesReferences> Instance;

    engine::Ref<Bowline::PlayerShotController> PlayerShotController;
    engine::Ref<Bowline::ShotCalculator> ShotCalculator;
    engine::Ref<Bowline::EnemyDeadListener> EnemyDeadListener;
    engine::Ref<Bowline::SkillManager> SkillManager;
    engine::Ref<Bowline::ArcherAddController> ArcherAddController;
    engine::Ref<Bowline::IncrementalManager> IncrementalManager;
    engine::Ref<Bowline::LevelUpController> LevelUpController;
    engine::Ref<Bowline::EnemySpawnManager> EnemySpawnManager;
    engine::Ref<Bowline::LevelController> LevelController;
    engine::Ref<Bowline::SkillSpecificCallController> SkillSpecificCallController;
    engine::Ref<Bowline::ArrowSkillsController> ArrowSkillsController;

    /// Becomes Instance unless a live registry already is.
    void MakeInstance();
    /// Subscribes the controllers to the bus, in this order: the shot controller, the
    /// level-up controller, the spawner, then the archer controller. A missing controller is logged
    /// and skipped.
    void RegisterAllClass() override;

protected:
    /// Before any controller's first frame.
    void OnCreate() override;
};

} // namespace Kel::Bowline
