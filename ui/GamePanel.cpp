/*
 * Connects the in-level panel to the event bus: its button handlers raise events or change a
 * setting, and its bus handlers refresh counters, icons and panels from the managers. Initialize
 * has to run first, since it registers the handlers and fills currencyPanels. A counter's position
 * in that list doubles as its currency id, and SpendMoney and LevelLoaded both rely on this. The
 * cool-down flag links the two sides: LevelRestart sets it, LevelLoaded clears it, and the start
 * and restart buttons read it.
 */
#include "ui/GamePanel.h"

#include "core/AssetManager.h"
#include "core/BoolArgs.h"
#include "core/Callback.h"
#include "core/CurrencyArgs.h"
#include "core/EditorGameSettings.h"
#include "core/EventManager.h"
#include "core/EventRunner.h"
#include "core/MainManager.h"
#include "data/CurrencyManager.h"
#include "data/SettingsManager.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "ui/CurrencyUI.h"
#include "ui/FillPanel.h"

#include <cstddef>
#include <string>

namespace Kel::Managers::Menu {

namespace {

// Missing settings count as None, so ActivateTutorialPanel then returns without logging an error.
ControllerType GameControllerType() {
    const ::EditorGameSettings* settings = MainManager::Instance()->EditorGameSettings();
    return settings ? settings->controllerType : ControllerType::None;
}

} // namespace

void GamePanel::Initialize() {
    // The base call comes first because it finds the canvas group that the fade-in needs.
    PanelManager::Initialize();
    Appear(nullptr);

    Events::EventManager* bus = MainManager::Instance()->EventManager();
    ENGINE_REQUIRE(bus, "GamePanel: there is no event bus; the panel does not follow the game.");
    using Events::Callback;
    bus->Register(EventTypes::VibrationChange, Callback::Of<&GamePanel::VibChange>(*this));
    bus->Register(EventTypes::CurrencySpent, Callback::Of<&GamePanel::SpendMoney>(*this));
    // Earning and spending can share a handler because it shows the currency's resulting amount
    // and never adds or subtracts a difference itself.
    bus->Register(EventTypes::CurrencyEarned, Callback::Of<&GamePanel::SpendMoney>(*this));
    bus->Register(EventTypes::LevelStart, Callback::Of<&GamePanel::LevelStart>(*this));
    bus->Register(EventTypes::LevelFinish, Callback::Of<&GamePanel::LevelRestart>(*this));
    bus->Register(EventTypes::LevelRestart, Callback::Of<&GamePanel::LevelRestart>(*this));
    bus->Register(EventTypes::LevelLoaded, Callback::Of<&GamePanel::LevelLoaded>(*this));
    bus->Register(EventTypes::LevelStart2, Callback::Of<&GamePanel::LevelStart2>(*this));

    CreateCurrencyPanels();
    ActivateTutorialPanel();
}

void GamePanel::CreateCurrencyPanels() {
    MainManager* main = MainManager::Instance();
    const ::AssetManager* assets = main->AssetManager();
    const auto recipe = assets ? assets->GetTemplate("CurrencyUI") : nullptr;
    engine::Transform* parent = currencyParent.Get();
    CurrencyManager* currencies = main->CurrencyManager();
    ENGINE_REQUIRE(recipe && recipe->Valid(),
                   "GamePanel: there is no \"CurrencyUI\" template; no currency is shown.");
    ENGINE_REQUIRE(parent, "GamePanel: there is no currency parent; no currency is shown.");
    if (!currencies)
        return;
    for (const Currencies::Currency& currency : currencies->currencies) {
        engine::SceneObject* copy =
            engine::Instantiate(*recipe, parent->Position(), parent->Rotation(), parent);
        CurrencyUI* counter = copy->GetComponentInChildren<CurrencyUI>(true);
        if (!counter) {
            engine::Log::Error("GamePanel: the \"CurrencyUI\" template has no currency counter.");
            engine::Destroy(copy);
            // Stops instead of moving on to the next currency: leaving out one counter would shift
            // the later ones, so currency 3 would sit at index 2 and show its amount on the wrong
            // counter.
            return;
        }
        currencyPanels.emplace_back(counter);
        // With the default shown amount of 0, a currency that already holds 50 plays "Earn" here,
        // while one that holds 0 plays nothing.
        counter->Initialize(currency.currencyImage, currency.currencySign, currency.currencyAmount);
    }
}

void GamePanel::ActivateTutorialPanel() {
    const ControllerType type = GameControllerType();
    if (type == ControllerType::None)
        return;
    // The list has no entry for None, so type value 1 uses index 0 and type value 3 uses index 2.
    // A negative result wraps to a huge size_t, which the range check below rejects.
    const auto index = static_cast<std::size_t>(static_cast<std::int32_t>(type) - 1);
    if (index >= tutorialPanels.size()) {
        engine::Log::Error("GamePanel: there is no tutorial panel for controller type " +
                           std::to_string(static_cast<std::int32_t>(type)) + ".");
        return;
    }
    if (engine::SceneObject* panel = tutorialPanels[index].Get())
        panel->SetActive(true);
}

// The icon is not touched here; it changes in VibChange, when the VibrationChange event arrives.
void GamePanel::HandleVibChangeButton() {
    SettingsManager* settings = MainManager::Instance()->SettingsManager();
    ENGINE_REQUIRE(settings, "GamePanel: there is no settings manager; vibration stays as it is.");
    settings->ChangeVib(!settings->VibOn());
}

void GamePanel::HandleStartPlaying() {
    if (!restartCooldown)
        Events::EventRunner::LevelStart();
}

void GamePanel::HandleRestartButton() {
    if (!restartCooldown)
        Events::EventRunner::LoadSceneStart(false);
}

void GamePanel::VibChange(const Events::EventArgs* myBool) {
    // The cast gives null for missing arguments or another argument type, and the icon then stays
    // as it is.
    const auto* state = dynamic_cast<const Events::BoolArgs*>(myBool);
    engine::Image* icon = vibImage.Get();
    const ::AssetManager* assets = MainManager::Instance()->AssetManager();
    if (!state || !icon || !assets)
        return;
    icon->SetSprite(assets->GetSprite(state->value ? "VibOn" : "VibOff"));
}

void GamePanel::SpendMoney(const Events::EventArgs* cData) {
    const auto* change = dynamic_cast<const Events::CurrencyArgs*>(cData);
    if (!change)
        return;
    // The event supplies the currency id and the way to show the change; the amount is read from
    // the manager, so the counter ends on the manager's figure even if it had fallen behind.
    CurrencyManager* currencies = MainManager::Instance()->CurrencyManager();
    const Currencies::Currency* currency =
        currencies ? currencies->Find(change->currencyId) : nullptr;
    // An unknown currency has no counter; nothing to show.
    if (!currency || change->currencyId < 0 ||
        static_cast<std::size_t>(change->currencyId) >= currencyPanels.size())
        return;
    // The id is used directly as the index: with three counters, ids 0 to 2 get here and id 3 has
    // already been dropped. The negative test has to come before the cast, which would wrap the
    // value.
    CurrencyUI* counter = currencyPanels[static_cast<std::size_t>(change->currencyId)].Get();
    if (!counter)
        return;
    if (change->addIncrementally)
        counter->SetCurrencyIncremental(currency->currencyAmount);
    else
        counter->SetCurrency(currency->currencyAmount);
}

void GamePanel::LevelRestart(const Events::EventArgs*) {
    restartCooldown = true;
    ActivateTutorialPanel();
}

void GamePanel::LevelStart(const Events::EventArgs*) {
    // Hides the whole list, not just the current controller type's panel, so it does not matter
    // which one was shown.
    for (const engine::Ref<engine::SceneObject>& panel : tutorialPanels)
        if (panel)
            panel->SetActive(false);
}

void GamePanel::LevelStart2(const Events::EventArgs*) {
    if (engine::SceneObject* row = upgradeButtons.Get())
        row->SetActive(false);
}

void GamePanel::LevelLoaded(const Events::EventArgs*) {
    restartCooldown = false;
    if (engine::SceneObject* row = upgradeButtons.Get())
        row->SetActive(true);
    CurrencyManager* currencies = MainManager::Instance()->CurrencyManager();
    if (!currencies)
        return;
    // Brings every counter up to date without counting up; a counter that already shows the right
    // amount plays no clip.
    for (std::size_t i = 0; i < currencyPanels.size(); ++i) {
        const Currencies::Currency* currency = currencies->Find(static_cast<std::int32_t>(i));
        if (CurrencyUI* counter = currencyPanels[i].Get(); counter && currency)
            counter->SetCurrency(currency->currencyAmount);
    }
}

} // namespace Kel::Managers::Menu
