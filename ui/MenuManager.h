#pragma once

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
}

namespace Kel::Bowline {
class InputListener;
class CardPanel;
class LevelInfoPanel;
class SkillPanel;
} // namespace Kel::Bowline

namespace Kel::Managers {

namespace Events {
class EventArgs;
}

namespace Menu {
class GamePanel;
class LoadingPanel;
class PanelManager;
} // namespace Menu

/// Switches the panels of the manager scene in answer to the level events: the end panels
/// after the delays of the game settings (the first of a win and a loss counts), the circle
/// transition around every level change, and the game panel back after it. Found and
/// initialised by the main manager.
class MenuManager : public engine::Component {
public:
    /// The row of taken skills; registered at initialisation, read by the skill manager.
    engine::Ref<Bowline::SkillPanel> SkillPanel;
    /// Level information; read by the win check and the level-up controller.
    engine::Ref<Bowline::LevelInfoPanel> LevelInfoPanel;
    engine::Ref<Menu::GamePanel> gamePanel;
    engine::Ref<Menu::LoadingPanel> loadingPanel;
    /// A FailPanel.
    engine::Ref<Menu::PanelManager> failPanel;
    /// A WinPanel.
    engine::Ref<Menu::PanelManager> successPanel;
    /// The hint shown while a level waits for its first hold.
    engine::Ref<engine::SceneObject> tutorial;
    /// The current level has been won.
    bool youWin = false;
    /// The current level has been lost.
    bool gameOver = false;
    bool isInitialized = false;
    /// The game's hold input, told when a level has loaded.
    engine::Ref<Bowline::InputListener> InputListener;
    /// The level-up card choice; read by the skill manager.
    engine::Ref<Bowline::CardPanel> CardPanel;

    Menu::GamePanel* GamePanel() const;
    Menu::PanelManager* FailPanel() const;
    Menu::PanelManager* SuccessPanel() const;

    /// Runs once per run: initialises the game, fail, win and loading panels, subscribes the
    /// menu to the level events for the whole run and registers the level information panel
    /// and the skill row.
    void Initialize();

    /// LevelLoaded: the hint (hold-type controllers), the hold input and the level numbers.
    void LevelLoaded(const Events::EventArgs* args);
    /// LevelStart: the restart button shows, the hint hides, the end flags clear.
    void LevelStart(const Events::EventArgs* args);
    /// LevelSuccess: logs "Success"; unless the level already ended, the win panel follows
    /// after the game settings' success delay.
    void LevelSuccess(const Events::EventArgs* args);
    /// LevelFail: logs "Fail"; unless the level already ended, the fail panel follows after
    /// the game settings' fail delay.
    void LevelFail(const Events::EventArgs* args);
    /// LevelFinish: the hint hides, then PostLevelRestart.
    void LevelFinish(const Events::EventArgs* args);
    /// LevelRestart: PostLevelRestart.
    void LevelRestart(const Events::EventArgs* args);
    /// Half a second of game time later: the hint shows again, the end panels fade out and
    /// the game panel fades in, behind the closed circle.
    engine::Routine PostLevelRestart();
    /// LoadSceneStart: closes the circle.
    void LoadingStart(const Events::EventArgs* args);
    /// LoadSceneFinish: opens the circle.
    void LoadingFinish(const Events::EventArgs* args);

protected:
    void OnCreate() override;

private:
    void EndLevel(bool won);
    void ShowTutorial(bool visible);
    void SwapPanels(const engine::Ref<Menu::PanelManager>& endPanel);
};

} // namespace Kel::Managers
