#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace Kel::Managers {
class PoolingManager;
}
namespace Kel::Utility {
class HapticController;
}

namespace Kel::Bowline {

class EnemyBase;
class LevelInfoPanel;
class LevelUpController;
class MoneyExplosionManager;

/// Told of every enemy death of the level: pays paid kills with experience, shows the
/// current wave's progress, and once a wave's last enemy has died moves on to the next wave
/// and tells the spawner, which plays it or wins the level. One per level scene.
class EnemyDeadListener : public engine::Component {
public:
    /// Seconds between the money pickups of one kill.
    static constexpr float MoneyDelay = 0.05f;

    engine::Ref<Managers::PoolingManager> poolingManager;
    /// Throws the money of paid kills; from the main manager's money manager.
    engine::Ref<Bowline::MoneyExplosionManager> moneyExplosionManager;
    /// Income bonus added to every paid kill, from "IncomeAppendValue".
    std::int32_t incomeAppendValue = 0;
    /// Takes the experience of paid kills; from the level's registry when not set.
    engine::Ref<Bowline::LevelUpController> levelUpController;
    /// Deaths counted in the current wave.
    std::int32_t deadCounter = 0;
    /// For each wave, the number of deaths that clear it.
    std::vector<std::int32_t> waveTotalEnemyCount;
    /// Index of the current wave.
    std::int32_t waveCounter = 0;
    /// Kills that paid in this level, for the level's statistics.
    std::int32_t paidKillCount = 0;
    /// Shows the wave text ("Wave 1") and the wave bar.
    engine::Ref<LevelInfoPanel> levelInfoPanel;
    engine::Ref<Utility::HapticController> hapticController;

    /// One death, reported once by the enemy at its world position; `moneyExplosion` is true
    /// when the kill pays (false for an enemy that died attacking an archer block).
    void DeadEnemy(EnemyBase& enemyBase, engine::Vector3 deadPosition, bool moneyExplosion);
    /// Reloads incomeAppendValue from the stored "IncomeAppendValue", truncated.
    void IncomeAppendValueUpdate();
    /// Counts each wave's enemies from the level's waves and shows "Wave 1" with an empty bar.
    void GetTotalEnemy();
    /// Moves on to the next wave once the current one is cleared.
    void WinCheck();

protected:
    /// Takes the services (a panel already set is kept; else the first one loaded), then
    /// counts the waves.
    void OnStart() override;

private:
    void ShowWave(std::int32_t wave);
    void SetProgress(float fill);
};

} // namespace Kel::Bowline
