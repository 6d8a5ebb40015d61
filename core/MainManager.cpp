#include "core/MainManager.h"

#include "core/AssetManager.h"
#include "core/EditorGameSettings.h"
#include "core/EventManager.h"
#include "core/ShopManager.h"
#include "data/CurrencyManager.h"
#include "data/RemoteConfigManager.h"
#include "data/SettingsManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/economy/LevelInfoPanel.h"
#include "game/economy/MoneyManager.h"
#include "game/skills/CardPanel.h"
#include "game/skills/SkillPanel.h"
#include "input/InputManager.h"
#include "levels/GameManager.h"
#include "services/AudioManager.h"
#include "services/PoolingManager.h"
#include "ui/MenuManager.h"
#include "ui/SettingsPanel.h"

#include <string>

namespace Kel::Managers {

MainManager::MainManager()
    : currencyManager(std::make_shared<Managers::CurrencyManager>()),
      remoteConfigManager(std::make_unique<Utility::RemoteConfigManager>()) {}

MainManager::~MainManager() = default;

void MainManager::OnCreate() {
    // The game settings are the one asset the start-up cannot go without.
    if (!editorGameSettings) {
        engine::Log::Error("MainManager: no game settings were found in \"Managers\"; the "
                           "managers are not started.");
        return;
    }
    engine::Time& time = engine::Runtime::Current().GetTime();
    time.SetTargetFrameRate(60);
    time.SetVSyncCount(0);
    Initialize();
}

bool MainManager::Require(bool present, const char* manager) {
    if (!present)
        engine::Log::Error(std::string("MainManager.Initialize: no ") + manager +
                           " is assigned; the start-up ends here.");
    return present;
}

void MainManager::Initialize() {
    // The manager scene's own start-up and the boot scene's unloader both call this; the
    // managers subscribe to the bus as they start, so a second run would leave them on a
    // bus that is no longer used.
    if (initialized_)
        return;
    initialized_ = true;

    // The order is the order in which the callbacks of one event run.
    if (!Require(assetManager != nullptr, "asset manager") || !assetManager->Initialize())
        return;

    // The bus subscribes its end-of-level removal first, so that it runs before every other
    // LevelFinish and LevelRestart callback.
    eventManager = std::make_unique<Events::EventManager>();
    eventManager->Initialize();

    // The menu is the one manager the main manager finds itself.
    if (!menuManager)
        menuManager = engine::Runtime::Current().Scenes().FindFirst<Managers::MenuManager>();

    // Before every panel: a counter that handles CurrencyEarned already sees the new amount.
    if (!Require(currencyManager != nullptr, "currency manager"))
        return;
    currencyManager->Initialize();

    // Before the settings manager: the game panel shows the vibration state it announces.
    if (menuManager)
        menuManager->Initialize();

    if (!Require(settingsManager != nullptr, "settings manager"))
        return;
    settingsManager->Initialize();

    if (!Require(poolingManager.IsAlive(), "pooling manager"))
        return;
    poolingManager->Initialize();

    // After the settings manager: it reads the sound switch.
    if (!Require(audioManager.IsAlive(), "audio manager"))
        return;
    audioManager->Initialize();

    if (!Require(gameManager.IsAlive(), "game manager"))
        return;
    gameManager->Initialize();

    if (!Require(inputManager.IsAlive(), "input manager"))
        return;
    inputManager->Initialize();

    // After the settings manager: the toggles show the switches it has read.
    if (SettingsPanel)
        SettingsPanel->Initialize();

    engine::Runtime::Current().Scenes().LoadAsync("LevelLoaderScene", engine::LoadMode::Additive);
}

void MainManager::UnloadScene(std::string sceneName) {
    StartRoutine(UnloadSceneRoutine(std::move(sceneName)));
}

engine::Routine MainManager::UnloadSceneRoutine(std::string sceneName) {
    co_await engine::WaitSeconds{1};
    engine::Runtime::Current().Scenes().Unload(sceneName);
}

Managers::GameManager* MainManager::GameManager() const {
    return gameManager.Get();
}

Managers::MenuManager* MainManager::MenuManager() const {
    return menuManager.Get();
}

void MainManager::SetMenuManager(Managers::MenuManager* menu) {
    menuManager = menu;
}

Managers::CurrencyBalance* MainManager::CurrencyBalance() const {
    return currencyManager.get();
}

Managers::PlayerSwitches* MainManager::PlayerSwitches() const {
    return settingsManager.get();
}

Bowline::LevelInfoPanel* MainManager::LevelInfoPanel() const {
    Managers::MenuManager* menu = menuManager.Get();
    return menu ? menu->LevelInfoPanel.Get() : nullptr;
}

Bowline::SkillPanel* MainManager::SkillPanel() const {
    Managers::MenuManager* menu = menuManager.Get();
    return menu ? menu->SkillPanel.Get() : nullptr;
}

Bowline::CardPanel* MainManager::CardPanel() const {
    Managers::MenuManager* menu = menuManager.Get();
    return menu ? menu->CardPanel.Get() : nullptr;
}

Managers::PoolingManager* MainManager::PoolingManager() const {
    return poolingManager.Get();
}

Managers::AudioManager* MainManager::AudioManager() const {
    return audioManager.Get();
}

void MainManager::SetEditorGameSettings(std::shared_ptr<::EditorGameSettings> settings) {
    editorGameSettings = std::move(settings);
}

void MainManager::SetGameManager(Managers::GameManager* manager) {
    gameManager = manager;
}

void MainManager::SetCurrencyManager(std::shared_ptr<Managers::CurrencyManager> currencies) {
    currencyManager = std::move(currencies);
}

void MainManager::SetAssetManager(std::shared_ptr<::AssetManager> assets) {
    assetManager = std::move(assets);
}

void MainManager::SetShopManager(std::shared_ptr<::ShopManager> shop) {
    shopManager = std::move(shop);
}

void MainManager::SetSettingsManager(std::shared_ptr<Managers::SettingsManager> settings) {
    settingsManager = std::move(settings);
}

void MainManager::SetPoolingManager(Managers::PoolingManager* pools) {
    poolingManager = pools;
}

void MainManager::SetAudioManager(Managers::AudioManager* audio) {
    audioManager = audio;
}

void MainManager::SetInputManager(Managers::InputManager* input) {
    inputManager = input;
}

} // namespace Kel::Managers
