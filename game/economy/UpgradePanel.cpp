/*
 * Reloads the upgrades from the store first and initializes the buttons second, because a button
 * shows the level and price its upgrade holds in memory; empty entries in both lists are skipped.
 */
#include "game/economy/UpgradePanel.h"

#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeItemData.h"

namespace Kel::GameMechanics::IncrementalIdle {

void UpgradePanel::InitializeUpgrade() {
    InitializeItems();
    InitializeButtons();
}

void UpgradePanel::InitializeItems() {
    for (const std::shared_ptr<UpgradeItemData>& item : itemDatas)
        if (item)
            item->Initialize();
}

void UpgradePanel::InitializeButtons() {
    for (const engine::Ref<UpgradeButton>& button : upgradeButtons)
        if (button)
            button->Initialize();
}

void UpgradePanel::OnSceneLoadComplete() {
    InitializeUpgrade();
}

} // namespace Kel::GameMechanics::IncrementalIdle
