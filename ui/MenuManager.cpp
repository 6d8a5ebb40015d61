/*
 * Turns level events from the bus into panel changes, with two flags that let one result per level
 * through. Initialize prepares the panels and then subscribes the handlers. A result sets its flag
 * in EndLevel and swaps the panels after a delay; a finish or restart brings the game panel back
 * through the PostLevelRestart routine; LevelStart clears the flags for the next result. Scene
 * loading is handed on to the loading panel. The handlers look panels up at the moment of use, so
 * a missing one only skips its own step.
 */
#include "ui/MenuManager.h"

#include "core/Callback.h"
#include "core/Delayer.h"
#include "core/EditorGameSettings.h"
#include "core/EventManager.h"
#include "core/MainManager.h"
#include "core/Preferences.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/economy/LevelInfoPanel.h"
#include "game/skills/SkillPanel.h"
#include "input/InputListener.h"
#include "presentation/NumberText.h"
#include "ui/GamePanel.h"
#include "ui/LoadingPanel.h"
#include "ui/PanelManager.h"

#include <cstdint>
#include <string>

namespace Kel::Managers {

namespace {

const ::EditorGameSettings* GameSettings() {
    return MainManager::Instance()->EditorGameSettings();
}

// Missing settings count as None, and callers then do not show the hint.
ControllerType GameControllerType() {
    const ::EditorGameSettings* settings = GameSettings();
    return settings ? settings->controllerType : ControllerType::None;
}

// An empty handle, or one whose object is gone, is passed over, so callers need no check of their
// own.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* found = object.Get())
        found->SetActive(active);
}

} // namespace

Menu::GamePanel* MenuManager::GamePanel() const {
    return gamePanel.Get();
}

Menu::PanelManager* MenuManager::FailPanel() const {
    return failPanel.Get();
}

Menu::PanelManager* MenuManager::SuccessPanel() const {
    return successPanel.Get();
}

void MenuManager::OnCreate() {
    // The hint starts hidden; LevelLoaded decides whether it is shown.
    ShowTutorial(false);
}

void MenuManager::Initialize() {
    // A second call would initialise the panels and register the handlers again.
    if (isInitialized)
        return;
    // Both requirements stand before the first side effect and isInitialized is set last, so a
    // start that stops here leaves nothing half registered and can be tried again.
    ENGINE_REQUIRE(gamePanel && failPanel && successPanel && loadingPanel,
                   "MenuManager: the game, fail, win and loading panels must all be assigned; "
                   "the menu is not started.");
    Events::EventManager* bus = MainManager::Instance()->EventManager();
    ENGINE_REQUIRE(bus, "MenuManager: there is no event bus; the menu is not started.");

    // PanelManager finds its canvas group in Initialize, so this precedes the subscriptions: a
    // fade started by an earlier event would have no group and end at once.
    gamePanel->Initialize();
    failPanel->Initialize();
    successPanel->Initialize();
    loadingPanel->Initialize();

    using Events::Callback;
    bus->Register(EventTypes::LevelStart, Callback::Of<&MenuManager::LevelStart>(*this));
    bus->Register(EventTypes::LevelSuccess, Callback::Of<&MenuManager::LevelSuccess>(*this));
    bus->Register(EventTypes::LevelFail, Callback::Of<&MenuManager::LevelFail>(*this));
    bus->Register(EventTypes::LevelRestart, Callback::Of<&MenuManager::LevelRestart>(*this));
    bus->Register(EventTypes::LevelFinish, Callback::Of<&MenuManager::LevelFinish>(*this));
    bus->Register(EventTypes::LoadSceneStart, Callback::Of<&MenuManager::LoadingStart>(*this));
    bus->Register(EventTypes::LoadSceneFinish, Callback::Of<&MenuManager::LoadingFinish>(*this));
    bus->Register(EventTypes::LevelLoaded, Callback::Of<&MenuManager::LevelLoaded>(*this));

    if (Bowline::LevelInfoPanel* info = LevelInfoPanel.Get())
        info->RegisterLevelInfoPanel();
    if (Bowline::SkillPanel* skills = SkillPanel.Get())
        skills->SkillPanelRegister();
    isInitialized = true;
}

namespace {

// Past five digits the discs abbreviate (100,000 reads "100K") rather than outgrow the bar.
std::string LevelNumber(std::int64_t level) {
    return Extensions::NumberText::Abbreviated(level, Extensions::NumberText::LevelDigits);
}

} // namespace

void MenuManager::LevelLoaded(const Events::EventArgs*) {
    if (GameControllerType() != ControllerType::None)
        ShowTutorial(true);
    if (Bowline::InputListener* input = InputListener.Get())
        input->LevelLoaded();
    // The stored level counts from 0 and the shown one from 1: a stored 4 reads 5 with 6 as the
    // next, and with nothing stored the texts read 1 and 2.
    const std::int64_t level = Data::Preferences().GetInt("Level", 0);
    if (Menu::GamePanel* panel = gamePanel.Get()) {
        if (engine::Text* text = panel->levelText.Get())
            text->SetString(LevelNumber(level + 1));
        if (engine::Text* text = panel->nextLevelText.Get())
            text->SetString(LevelNumber(level + 2));
    }
}

void MenuManager::LevelStart(const Events::EventArgs*) {
    if (Menu::GamePanel* panel = gamePanel.Get())
        SetActive(panel->restartButton, true);
    ShowTutorial(false);
    // Clearing both flags is what lets EndLevel accept a result again; until a LevelStart arrives,
    // further wins and losses are dropped.
    youWin = false;
    gameOver = false;
}

void MenuManager::LevelSuccess(const Events::EventArgs*) {
    engine::Log::Info("Success");
    EndLevel(true);
}

void MenuManager::LevelFail(const Events::EventArgs*) {
    engine::Log::Info("Fail");
    EndLevel(false);
}

void MenuManager::EndLevel(bool won) {
    // The first of a win and a loss decides the level.
    if (youWin || gameOver)
        return;
    (won ? youWin : gameOver) = true;
    // The button goes at once, not with the delayed swap, so it cannot be used to restart a level
    // that is already decided.
    if (Menu::GamePanel* panel = gamePanel.Get())
        SetActive(panel->restartButton, false);
    const ::EditorGameSettings* settings = GameSettings();
    // A win and a loss have separate delays; without settings the swap is requested with a delay
    // of 0.
    const float delay =
        settings ? (won ? settings->successPanelAppearTime : settings->failPanelAppearTime) : 0;
    // Not cancelled by a level change: a late call still swaps the panels.
    Utility::Delayer::Delay(delay, [menu = engine::Ref<MenuManager>(this), won] {
        // The manager is reached through a handle because it may be destroyed during the delay.
        // The end panel is read from it now, so the panel assigned at this moment is the one
        // shown.
        if (MenuManager* self = menu.Get())
            self->SwapPanels(won ? self->successPanel : self->failPanel);
    });
}

// Both fades are started in the same call and overlap; if one panel is missing the other still
// fades.
void MenuManager::SwapPanels(const engine::Ref<Menu::PanelManager>& endPanel) {
    if (Menu::GamePanel* panel = gamePanel.Get())
        panel->Disappear();
    if (Menu::PanelManager* panel = endPanel.Get())
        panel->Appear(nullptr);
}

void MenuManager::LevelFinish(const Events::EventArgs*) {
    // Hidden straight away, because the routine touches the hint only after its wait, and then
    // only to show it.
    ShowTutorial(false);
    StartRoutine(PostLevelRestart());
}

void MenuManager::LevelRestart(const Events::EventArgs*) {
    StartRoutine(PostLevelRestart());
}

engine::Routine MenuManager::PostLevelRestart() {
    co_await engine::WaitSeconds{0.5};
    // Only a level that waits for its first hold shows the hint; a level that starts at once
    // has already hidden it for good.
    if (GameControllerType() != ControllerType::None)
        ShowTutorial(true);
    // The routine is not told which end panel was up, so both are dismissed. In PanelManager,
    // fading out a panel already at opacity 0 merely confirms that it takes no input.
    if (Menu::PanelManager* panel = failPanel.Get())
        panel->Disappear();
    if (Menu::PanelManager* panel = successPanel.Get())
        panel->Disappear();
    if (Menu::GamePanel* panel = gamePanel.Get())
        panel->Appear(nullptr);
}

void MenuManager::LoadingStart(const Events::EventArgs* args) {
    // The arguments are passed on unread: the loading panel takes from them whether the closed
    // circle finishes or restarts the level.
    if (Menu::LoadingPanel* panel = loadingPanel.Get())
        panel->Appear(args);
}

void MenuManager::LoadingFinish(const Events::EventArgs*) {
    if (Menu::LoadingPanel* panel = loadingPanel.Get())
        panel->Disappear();
}

void MenuManager::ShowTutorial(bool visible) {
    SetActive(tutorial, visible);
}

} // namespace Kel::Managers
