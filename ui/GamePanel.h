#pragma once

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "ui/PanelManager.h"

#include <vector>

namespace engine {
class Image;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace Kel::Utility {
class FillPanel;
}

namespace Kel::Managers::Menu {

class CurrencyUI;

/// The panel of a level in play: the level numbers, one counter per currency, the restart
/// and vibration buttons and the tutorial panel of the game's controller type. From the end
/// of one level until the next has loaded it has a cool-down in which its start and restart
/// buttons do nothing.
class GamePanel : public PanelManager {
public:
    /// Hidden by the menu at the end of a level, shown again when the next one starts.
    engine::Ref<engine::SceneObject> restartButton;
    /// One per controller type other than None, in controller-type order.
    std::vector<engine::Ref<engine::SceneObject>> tutorialPanels;
    /// "Level" + 1.
    engine::Ref<engine::Text> levelText;
    /// "Level" + 2.
    engine::Ref<engine::Text> nextLevelText;
    /// One counter per currency, in currency order; made by Initialize.
    std::vector<engine::Ref<CurrencyUI>> currencyPanels;
    /// The authored progress bar; the panel does not drive it.
    engine::Ref<Utility::FillPanel> progressBarFillImage;
    /// The vibration button's icon.
    engine::Ref<engine::Image> vibImage;
    /// Parent and spawn point of the currency counters.
    engine::Ref<engine::Transform> currencyParent;
    /// The row of upgrade buttons: shown once a level has loaded, until its first press.
    engine::Ref<engine::SceneObject> upgradeButtons;
    /// While set, the start and restart buttons do nothing; set until the first level loads.
    bool restartCooldown = true;
    /// Not started by the panel itself.
    engine::RoutineHandle restartCooldownRoutine;

    /// Finds the canvas group and fades in, subscribes the panel to the bus (for the whole
    /// run), makes one counter per currency from the "CurrencyUI" template under
    /// `currencyParent`, and shows the tutorial panel.
    void Initialize() override;
    /// Shows the tutorial panel of the controller type (none for None).
    void ActivateTutorialPanel();

    /// The vibration button: switches vibration to the opposite of its current state.
    void HandleVibChangeButton();
    /// The start button: starts the level unless the cool-down is on.
    void HandleStartPlaying();
    /// The restart button: restarts the level through the circle unless the cool-down is on.
    void HandleRestartButton();

    /// VibrationChange: the "VibOn" or "VibOff" icon for the BoolArgs value.
    void VibChange(const Events::EventArgs* myBool);
    /// CurrencyEarned and CurrencySpent: hands the currency's current amount to its counter,
    /// counting up when the change asks for it.
    void SpendMoney(const Events::EventArgs* cData);
    /// LevelFinish and LevelRestart: the cool-down starts and the tutorial panel shows.
    void LevelRestart(const Events::EventArgs* args);
    /// LevelStart: every tutorial panel hides.
    void LevelStart(const Events::EventArgs* cData);
    /// LevelLoaded: the cool-down ends, every counter shows its currency's amount and the
    /// upgrade buttons show.
    void LevelLoaded(const Events::EventArgs* args);
    /// LevelStart2, the level's first press: the upgrade buttons hide.
    void LevelStart2(const Events::EventArgs* args);

private:
    void CreateCurrencyPanels();
};

} // namespace Kel::Managers::Menu
