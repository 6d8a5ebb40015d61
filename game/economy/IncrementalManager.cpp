/*
 * Ties the count, damage and income upgrades to the level's archers, its enemy listener and the
 * stored preferences. Starting looks up the collaborators, sets up the archers, subscribes to the
 * upgrade items and then initialises the upgrade panel; disabling drops the subscriptions and a
 * later enable restores them. A count level-up adds an archer, while damage and income level-ups
 * store the item's new value.
 */
#include "game/economy/IncrementalManager.h"

#include "core/MainManager.h"
#include "core/Preferences.h"
#include "engine/core/Log.h"
#include "game/archery/ArcherAddController.h"
#include "game/archery/GameClassesReferences.h"
#include "game/economy/UpgradeItemData.h"
#include "game/economy/UpgradePanel.h"
#include "game/enemies/EnemyDeadListener.h"

namespace Kel::Bowline {

void IncrementalManager::OnStart() {
    upgradePanel = Managers::MainManager::Instance()->UpgradePanel;
    // The level's own, unless the scene set them.
    if (GameClassesReferences* registry = GameClassesReferences::Instance.Get()) {
        if (!archerAddController)
            archerAddController = registry->ArcherAddController;
        if (!enemyDeadListener)
            enemyDeadListener = registry->EnemyDeadListener;
    }
    // The archers are set up before the subscriptions exist, so a count level-up can't reach
    // AddArcher ahead of SetArcher.
    Init();
    started_ = true;
    EventRegister();
    // Comes after EventRegister, so an event raised while the panel initialises already finds its
    // handlers.
    UpdateInc();
}

void IncrementalManager::OnEnable() {
    // Before its start the level's archers are not set up, so a level gained then has no
    // archer to open.
    if (started_)
        EventRegister();
}

void IncrementalManager::OnDisable() {
    EventUnregister();
}

void IncrementalManager::Init() {
    if (ArcherAddController* archers = archerAddController.Get())
        archers->SetArcher();
    else
        engine::Log::Error("IncrementalManager: the level has no ArcherAddController");
    if (EnemyDeadListener* listener = enemyDeadListener.Get())
        listener->IncomeAppendValueUpdate();
}

void IncrementalManager::EventRegister() {
    // Dropping the old subscriptions first keeps a repeated call from leaving two handlers on an
    // event, which would add two archers for one level.
    EventUnregister();
    const engine::Ref<IncrementalManager> self = this;
    if (countData) {
        countSaving_ = countData->OnLevelSaving.Add([self](float) {
            if (self)
                self->SaveCountLevel();
        });
        countSubscription_ = countData->OnLevelUp.Add([self] {
            if (self)
                self->LevelUpCount();
        });
    }
    if (damageData) {
        // The damage and income saving handlers are static and take the value from the event, so
        // they need no reference to this component.
        damageSaving_ = damageData->OnLevelSaving.Add(&IncrementalManager::SaveDamageValue);
        damageSubscription_ = damageData->OnLevelUp.Add([self] {
            if (self)
                self->LevelUpDamage();
        });
    }
    if (incomeData) {
        incomeSaving_ = incomeData->OnLevelSaving.Add(&IncrementalManager::SaveIncomeValue);
        incomeSubscription_ = incomeData->OnLevelUp.Add([self] {
            if (self)
                self->UpdateIncomeValue();
        });
    }
}

// The ids are removed from the items the fields hold now, so an item must not be swapped while it
// is subscribed.
void IncrementalManager::EventUnregister() {
    if (countData) {
        countData->OnLevelUp.Remove(countSubscription_);
        countData->OnLevelSaving.Remove(countSaving_);
    }
    if (damageData) {
        damageData->OnLevelUp.Remove(damageSubscription_);
        damageData->OnLevelSaving.Remove(damageSaving_);
    }
    if (incomeData) {
        incomeData->OnLevelUp.Remove(incomeSubscription_);
        incomeData->OnLevelSaving.Remove(incomeSaving_);
    }
    countSubscription_ = damageSubscription_ = incomeSubscription_ = 0;
    countSaving_ = damageSaving_ = incomeSaving_ = 0;
}

float IncrementalManager::GetAppendDamage() const {
    const float v = damageData ? damageData->value : 0.0f;
    const std::int32_t n = archerAddController ? archerAddController->ActiveArcherCount : 0;
    // More archers share the bonus: each arrow gets less.
    if (n >= 7)
        return v - 1.5f;
    if (n == 6)
        return v - 1.25f;
    if (n == 5)
        return v - 0.5f;
    return v;
}

void IncrementalManager::SetCountLevel(std::int32_t targetLevel) {
    if (countData)
        countData->SetLevel2(targetLevel);
}

void IncrementalManager::UpdateInc() {
    if (GameMechanics::IncrementalIdle::UpgradePanel* panel = upgradePanel.Get())
        panel->InitializeUpgrade();
}

void IncrementalManager::SaveCountLevel() {
    if (ArcherAddController* archers = archerAddController.Get())
        archers->SaveAddedArcher();
}

void IncrementalManager::SaveDamageValue(float value) {
    Data::Preferences().SetFloat("DamageAppendValue", value);
}

void IncrementalManager::SaveIncomeValue(float value) {
    Data::Preferences().SetFloat("IncomeAppendValue", value);
}

void IncrementalManager::LevelUpCount() {
    if (ArcherAddController* archers = archerAddController.Get())
        archers->AddArcher();
}

// This event carries no value, so the one to store is read from the item.
void IncrementalManager::LevelUpDamage() {
    if (damageData)
        SaveDamageValue(damageData->value);
}

void IncrementalManager::UpdateIncomeValue() {
    if (!incomeData)
        return;
    // Stored before the listener is told to update, so a listener that reads the preference gets
    // the new value.
    SaveIncomeValue(incomeData->value);
    if (EnemyDeadListener* listener = enemyDeadListener.Get())
        listener->IncomeAppendValueUpdate();
}

} // namespace Kel::Bowline
