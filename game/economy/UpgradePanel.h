#pragma once

#include "core/KelBehaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace Kel::GameMechanics::IncrementalIdle {

class UpgradeButton;
class UpgradeItemData;

/// Every upgrade and its button, on the manager scene: reloads the upgrades from the store and
/// refreshes the buttons whenever a level has loaded and when a level's run bonuses start.
class UpgradePanel : public Managers::Game::KelBehaviour {
public:
    std::vector<std::shared_ptr<UpgradeItemData>> itemDatas;
    std::vector<engine::Ref<UpgradeButton>> upgradeButtons;

    std::vector<std::shared_ptr<UpgradeItemData>>& ItemDatas() { return itemDatas; }

    /// InitializeItems, then InitializeButtons.
    void InitializeUpgrade();
    /// Every upgrade's Initialize, in order.
    void InitializeItems();
    /// Every button's Initialize, in order.
    void InitializeButtons();

    void OnSceneLoadComplete() override;
};

} // namespace Kel::GameMechanics::IncrementalIdle
