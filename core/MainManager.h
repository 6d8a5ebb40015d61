#pragma once

#include "core/MonoSingleton.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneObject.h"

#include <memory>
#include <string>
#include <string_view>

class AssetManager;
class EditorGameSettings;
class SettingsPanel;
class ShopManager;

namespace Kel::Utility {
class RemoteConfigManager;
}
namespace Kel::GameMechanics::IncrementalIdle {
class UpgradePanel;
}

namespace Kel::Bowline {
class CardPanel;
class LevelInfoPanel;
class MoneyManager;
class SkillPanel;
class TimeManager;
} // namespace Kel::Bowline

namespace Kel::Managers {

class AudioManager;
class CurrencyBalance;
class CurrencyManager;
class GameManager;
class InputManager;
class MenuManager;
class PlayerSwitches;
class PoolingManager;
class SettingsManager;

namespace Events {
class EventManager;
}

/// The run-long owner of every manager, on the manager scene ("ManagerScene"). It creates the
/// event bus, initialises the managers in a fixed order (which is also the order in which the
/// callbacks of one event run) and then loads "LevelLoaderScene". Reached as
/// `MainManager::Instance()`.
///
/// Accessors carry the names of the managers they return; inside this class a manager's type
/// is therefore always written qualified (`Events::EventManager`, `::AssetManager`).
class MainManager : public Utility::MonoSingleton<MainManager> {
public:
    MainManager();
    ~MainManager() override;

    /// The ordered start-up of every manager, then the additive load of "LevelLoaderScene".
    /// Runs once per run: both the manager's own start-up and the boot scene's unloader call
    /// it, and every call after the first returns at once. A step whose manager is missing
    /// logs an error and ends the start-up there.
    void Initialize();
    /// True once Initialize has begun (it is not run again, even after a failed step).
    bool IsInitialized() const { return initialized_; }

    /// Waits 1 second of game time, then unloads the scene of that name at once.
    void UnloadScene(std::string sceneName);

    ::EditorGameSettings* EditorGameSettings() const { return editorGameSettings.get(); }
    Managers::GameManager* GameManager() const;
    /// The currencies; an empty list until the manager scene assigns the game's own.
    Managers::CurrencyManager* CurrencyManager() const { return currencyManager.get(); }
    /// The currencies' balances, as checked before anything is spent.
    Managers::CurrencyBalance* CurrencyBalance() const;
    ::AssetManager* AssetManager() const { return assetManager.get(); }
    ::ShopManager* ShopManager() const { return shopManager.get(); }
    Managers::SettingsManager* SettingsManager() const { return settingsManager.get(); }
    /// The settings manager's switches, as sound and vibration read them; null without one.
    Managers::PlayerSwitches* PlayerSwitches() const;
    Managers::PoolingManager* PoolingManager() const;
    Managers::AudioManager* AudioManager() const;
    /// The menu; found in the loaded scenes by Initialize unless set before. A game without
    /// a menu (a test's manager scene) runs without one.
    Managers::MenuManager* MenuManager() const;
    void SetMenuManager(Managers::MenuManager* menu);
    /// The menu's level information panel (level bar and texts); null without a menu or panel.
    Bowline::LevelInfoPanel* LevelInfoPanel() const;
    /// The menu's row of taken skills; null without a menu or panel.
    Bowline::SkillPanel* SkillPanel() const;
    /// The menu's level-up card choice; null without a menu or panel.
    Bowline::CardPanel* CardPanel() const;
    /// The event bus; null until Initialize has created it.
    Events::EventManager* EventManager() const { return eventManager.get(); }
    /// Created with the main manager.
    Utility::RemoteConfigManager* RemoteConfigManager() const { return remoteConfigManager.get(); }

    /// Path of the scene that holds the current level; empty until a level was loaded.
    const std::string& LastLoadedScene() const { return lastLoadedScene; }
    void SetLastLoadedScene(std::string path) { lastLoadedScene = std::move(path); }
    /// The level object placed from a template, when levels are templates; null otherwise.
    engine::SceneObject* LastLoadedSceneTemplate() const { return lastLoadedSceneTemplate.Get(); }
    void SetLastLoadedSceneTemplate(engine::SceneObject* level) { lastLoadedSceneTemplate = level; }

    /// What the manager scene assigns before the manager starts up.
    void SetEditorGameSettings(std::shared_ptr<::EditorGameSettings> settings);
    void SetGameManager(Managers::GameManager* manager);
    void SetCurrencyManager(std::shared_ptr<Managers::CurrencyManager> currencies);
    void SetAssetManager(std::shared_ptr<::AssetManager> assets);
    void SetShopManager(std::shared_ptr<::ShopManager> shop);
    void SetSettingsManager(std::shared_ptr<Managers::SettingsManager> settings);
    void SetPoolingManager(Managers::PoolingManager* pools);
    void SetAudioManager(Managers::AudioManager* audio);
    void SetInputManager(Managers::InputManager* input);

    /// Money rewards of kills (set in the scene).
    engine::Ref<Bowline::MoneyManager> MoneyManager;
    /// The persistent upgrades and their buttons (set in the scene); they start with every
    /// level, in the rank order of the scene components.
    engine::Ref<GameMechanics::IncrementalIdle::UpgradePanel> UpgradePanel;
    /// Time-scale control (set in the scene).
    engine::Ref<Bowline::TimeManager> TimeManager;
    /// The player's switches (set in the scene); started once the settings are read. A game
    /// without one (a test's manager scene) runs without it.
    engine::Ref<::SettingsPanel> SettingsPanel;

protected:
    void OnCreate() override;

private:
    engine::Routine UnloadSceneRoutine(std::string sceneName);

    // A missing manager is logged by name and ends the start-up.
    bool Require(bool present, const char* manager);

    std::shared_ptr<::EditorGameSettings> editorGameSettings;
    engine::Ref<Managers::GameManager> gameManager;
    engine::Ref<Managers::InputManager> inputManager;
    std::shared_ptr<Managers::CurrencyManager> currencyManager;
    std::shared_ptr<::AssetManager> assetManager;
    std::shared_ptr<::ShopManager> shopManager;
    std::shared_ptr<Managers::SettingsManager> settingsManager;
    engine::Ref<Managers::PoolingManager> poolingManager;
    engine::Ref<Managers::AudioManager> audioManager;
    engine::Ref<Managers::MenuManager> menuManager;
    std::unique_ptr<Events::EventManager> eventManager;
    std::unique_ptr<Utility::RemoteConfigManager> remoteConfigManager;
    std::string lastLoadedScene;
    engine::Ref<engine::SceneObject> lastLoadedSceneTemplate;
    bool initialized_ = false;
};

} // namespace Kel::Managers
