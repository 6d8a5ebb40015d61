#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/timers/Subscription.h"
#include "game/enemies/SpawnParent.h"
#include "game/enemies/SpawnPoint.h"
#include "levels/WaveInfos.h"
#include "services/PoolID.h"

#include <cstdint>
#include <vector>

namespace Kel::Managers {
class PoolingManager;
namespace Events {
class EventArgs;
}
} // namespace Kel::Managers

namespace Kel::Bowline {

/// Plays the level's waves: each wave group by group, the first at the player's first touch
/// and each next one once the kill tracker reports the previous wave wiped out; 0.2 s after
/// the last wave is cleared the level is won. One per level scene.
class EnemySpawnManager : public engine::Component {
public:
    /// Game seconds between the start of a wave and its first group.
    static constexpr double WaveStartDelay = 0.25;
    /// Game seconds between the last wave being cleared and the level being won.
    static constexpr double LevelSuccessDelay = 0.2;
    /// Where enemies are taken from the pool, out of view behind the archers.
    static constexpr engine::Vector3 HiddenSpawnPosition{0.0f, 0.0f, -70.0f};

    /// The areas and their positions; the first entry of an area wins.
    std::vector<SpawnPoint> spawnPoints;
    /// Its world z is the attack line every enemy walks to.
    engine::Ref<engine::Transform> enemyMovePosition1;
    /// Its world position is handed to every enemy as its second move point.
    engine::Ref<engine::Transform> enemyMovePosition2;
    /// Root of the spawn markers read by GetSpawnPoint.
    engine::Ref<engine::Transform> spawnPointTargetParent;
    /// The level's waves, taken when the component starts.
    std::vector<WaveInfos> waveInfos;
    engine::Ref<Managers::PoolingManager> poolingManager;
    /// The markers GetSpawnPoint found.
    std::vector<engine::Ref<SpawnParent>> spawnParents;
    /// Index of the current wave.
    std::int32_t waveCounter = 0;

    /// Subscribes EnemyStartSpawn to LevelStart2, dropped again at the level's end.
    void RegisterEnemySpawnManager();
    /// LevelStart2: plays the current wave.
    void EnemyStartSpawn(const Managers::Events::EventArgs* args);
    /// Plays wave waveCounter: 0.25 s, then its groups with their waits, all in game time.
    engine::Routine EnemySpawnAction();
    /// Puts one enemy of the kind into play at the spawn position, walking to the attack line.
    void SpawnEnemy(Managers::Pool::PoolID targetEnemy, engine::Vector3 spawnPoint);
    /// The positions of the first entry for the area; nullptr when there is none.
    const std::vector<engine::Vector3>* GetTargetTransforms(SpawnPointArea area) const;
    /// The current wave has been wiped out: plays the next wave, or after the last one
    /// raises LevelSuccess 0.2 s later (once; cancelled if this object is deactivated first,
    /// and not raised when the level has been lost by then).
    void WaveCompleted();
    /// Fills the existing entries of spawnPoints from the markers under
    /// spawnPointTargetParent; an editor aid, not used during play.
    void GetSpawnPoint();

protected:
    /// Takes the pools and the level's waves.
    void OnStart() override;

private:
    engine::Subscription levelSuccessTimer_;
    bool levelSuccessScheduled_ = false;
};

} // namespace Kel::Bowline
