#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>

namespace Kel::GameMechanics::IncrementalIdle {
class UpgradeItemData;
class UpgradePanel;
} // namespace Kel::GameMechanics::IncrementalIdle

namespace Kel::Bowline {

class ArcherAddController;
class EnemyDeadListener;

/// Turns the three persistent upgrades into effects inside a level: the archer-count upgrade
/// opens an archer, the damage upgrade adds to every hit and the income upgrade to the money
/// of every kill. One per level, reached through the level's registry.
class IncrementalManager : public engine::Component {
public:
    std::shared_ptr<GameMechanics::IncrementalIdle::UpgradeItemData> countData;
    std::shared_ptr<GameMechanics::IncrementalIdle::UpgradeItemData> damageData;
    std::shared_ptr<GameMechanics::IncrementalIdle::UpgradeItemData> incomeData;
    /// The main manager's upgrade panel, taken when the component starts.
    engine::Ref<GameMechanics::IncrementalIdle::UpgradePanel> upgradePanel;
    /// From the registry when the component starts, unless set.
    engine::Ref<Bowline::ArcherAddController> archerAddController;
    engine::Ref<Bowline::EnemyDeadListener> enemyDeadListener;

    /// The damage bonus of every hit, read by each enemy when it starts a life: the damage
    /// upgrade's value, less the more archers shoot (0.5 with 5, 1.25 with 6, 1.5 with 7 or
    /// more). May be negative.
    float GetAppendDamage() const;
    /// Rebuilds the archer-count upgrade at `targetLevel` (the archers were recounted).
    void SetCountLevel(std::int32_t targetLevel);
    /// Reloads every upgrade and refreshes the buttons.
    void UpdateInc();

    /// The keys a level gained changes, saved with the level itself: the archer count, and the
    /// value of a damage or an income level.
    void SaveCountLevel();
    static void SaveDamageValue(float value);
    static void SaveIncomeValue(float value);

    /// An archer-count level was gained: one more archer now.
    void LevelUpCount();
    /// A damage level was gained: its value is saved as "DamageAppendValue".
    void LevelUpDamage();
    /// An income level was gained: its value is saved as "IncomeAppendValue" and the kill
    /// tracker reloads it.
    void UpdateIncomeValue();

protected:
    /// Opens the stored archers, loads the income bonus, follows the upgrades' level-ups and
    /// reloads the upgrades.
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Init();
    void EventRegister();
    void EventUnregister();

    bool started_ = false;
    std::uint64_t countSubscription_ = 0;
    std::uint64_t damageSubscription_ = 0;
    std::uint64_t incomeSubscription_ = 0;
    std::uint64_t countSaving_ = 0;
    std::uint64_t damageSaving_ = 0;
    std::uint64_t incomeSaving_ = 0;
};

} // namespace Kel::Bowline
