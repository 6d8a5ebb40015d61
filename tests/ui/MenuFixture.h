#pragma once

#include "content/CurrencyTemplates.h"
#include "core/AssetManager.h"
#include "core/Callback.h"
#include "core/ControllerType.h"
#include "core/EditorGameSettings.h"
#include "core/EventManager.h"
#include "core/Listeners.h"
#include "core/Preferences.h"
#include "data/CurrencyManager.h"
#include "data/SettingsManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/MainManagerHarness.h"
#include "ui/FailPanel.h"
#include "ui/GamePanel.h"
#include "ui/LoadingPanel.h"
#include "ui/LooneyToonsScript.h"
#include "ui/MenuManager.h"
#include "ui/WinPanel.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kel::Testing {

/// The menu of the manager scene, small: the game panel with its buttons, texts, counter
/// parent and one tutorial panel per controller type, the fail and win panels (hidden), the
/// loading panel with its circle, and the hint. Built where new objects go (the scene being
/// built, or the active scene).
struct MenuObjects {
    static constexpr float FadeTime = 0.2f;
    static constexpr float CircleTime = 0.5f;
    static constexpr float OpenWidth = 2400.0f;

    Managers::MenuManager* menu = nullptr;
    Managers::Menu::GamePanel* game = nullptr;
    Managers::Menu::FailPanel* fail = nullptr;
    Managers::Menu::WinPanel* win = nullptr;
    Managers::Menu::LoadingPanel* loading = nullptr;
    engine::RectTransform* circle = nullptr;
    engine::SceneObject* tutorial = nullptr;
    engine::SceneObject* restartButton = nullptr;
    engine::SceneObject* currencyParent = nullptr;
    std::vector<engine::SceneObject*> tutorialPanels;

    static float Alpha(const Managers::Menu::PanelManager& panel) {
        return panel.Owner().GetComponent<engine::CanvasGroup>()->Alpha();
    }

    // Built inactive and activated at the end, as a scene is: every OnCreate sees it whole.
    void Build() {
        engine::SceneObject* root = engine::CreateObject("Menu");
        root->SetActive(false);
        menu = root->AddComponent<Managers::MenuManager>();

        game = AddPanel<Managers::Menu::GamePanel>(*root, "Game Panel", 0.0f);
        engine::SceneObject& gamePanelObject = game->Owner();
        restartButton = engine::CreateObject("Restart", &gamePanelObject.GetTransform());
        restartButton->SetActive(false);
        game->restartButton = restartButton;
        game->levelText = AddText(gamePanelObject, "Level");
        game->nextLevelText = AddText(gamePanelObject, "Next Level");
        game->vibImage = engine::CreateObject("Vibration", &gamePanelObject.GetTransform())
                             ->AddComponent<engine::Image>();
        currencyParent = engine::CreateObject("Currencies", &gamePanelObject.GetTransform());
        game->currencyParent = &currencyParent->GetTransform();
        for (int type = 1; type <= 5; ++type) {
            engine::SceneObject* panel = engine::CreateObject("Tutorial " + std::to_string(type),
                                                              &gamePanelObject.GetTransform());
            panel->SetActive(false);
            tutorialPanels.push_back(panel);
            game->tutorialPanels.emplace_back(panel);
        }

        fail = AddPanel<Managers::Menu::FailPanel>(*root, "Fail Panel", 0.0f);
        win = AddPanel<Managers::Menu::WinPanel>(*root, "Win Panel", 0.0f);
        loading = AddPanel<Managers::Menu::LoadingPanel>(*root, "Loading Panel", 1.0f);
        loading->appearTime = CircleTime;
        loading->disappearTime = CircleTime;
        engine::SceneObject* shape =
            engine::CreateObject("Circle", &loading->Owner().GetTransform());
        circle = shape->AddComponent<engine::RectTransform>();
        circle->SetSize({OpenWidth, OpenWidth});
        auto* transition = loading->Owner().AddComponent<LooneyToonsScript>();
        transition->looneyToonsTransition = circle;
        loading->looneyToons = transition;

        tutorial = engine::CreateObject("Hold To Aim", &root->GetTransform());
        menu->tutorial = tutorial;
        menu->gamePanel = game;
        menu->failPanel = fail;
        menu->successPanel = win;
        menu->loadingPanel = loading;
        root->SetActive(true);
    }

private:
    template <class Panel>
    static Panel* AddPanel(engine::SceneObject& root, const char* name, float alpha) {
        engine::SceneObject* object = engine::CreateObject(name, &root.GetTransform());
        auto* group = object->AddComponent<engine::CanvasGroup>();
        group->SetAlpha(alpha);
        group->SetInteractable(alpha >= 1.0f);
        group->SetBlocksRaycasts(alpha >= 1.0f);
        auto* panel = object->AddComponent<Panel>();
        panel->appearTime = FadeTime;
        panel->disappearTime = FadeTime;
        return panel;
    }

    static engine::Text* AddText(engine::SceneObject& parent, const char* name) {
        return engine::CreateObject(name, &parent.GetTransform())->AddComponent<engine::Text>();
    }
};

/// What the menu asks of the asset manager: the vibration icons and the counter template.
struct MenuAssets {
    std::shared_ptr<const engine::Sprite> vibOn = Sprite("vibration on");
    std::shared_ptr<const engine::Sprite> vibOff = Sprite("vibration off");

    static std::shared_ptr<const engine::Sprite> Sprite(std::string name) {
        return std::make_shared<engine::Sprite>(std::move(name), nullptr);
    }
    template <class Entry, class Value>
    static Entry Pair(std::string key, Value value) {
        Entry pair;
        pair.key = std::move(key);
        pair.value = std::move(value);
        return pair;
    }
    /// Authors the pairs (Initialize files them).
    void AddTo(::AssetManager& assets) const {
        content::AssetSources sources;
        content::AddCurrencyTemplates(sources);
        assets.templateData.push_back(
            Pair<::AssetManager::TemplatePair>("CurrencyUI", sources.templates.at("CurrencyUI")));
        assets.spriteData.push_back(Pair<::AssetManager::SpritePair>("VibOn", vibOn));
        assets.spriteData.push_back(Pair<::AssetManager::SpritePair>("VibOff", vibOff));
    }
};

/// The menu on a running main manager, with three currencies ("$", "G", "*" saved as 10, 20
/// and 30). `Start` runs the main manager's start-up steps that concern the menu, in its
/// order: the currencies, the menu, then the settings manager announcing vibration. Every
/// LevelStart, LevelFinish, LevelRestart and LoadSceneStart is written down in `journal`.
class MenuFixture : public MenuObjects, public MenuAssets {
public:
    static constexpr float FailDelay = 1.5f;
    static constexpr float SuccessDelay = 1.0f;

    explicit MenuFixture(Managers::ControllerType type = Managers::ControllerType::HoldDown) {
        settings->controllerType = type;
        settings->failPanelAppearTime = FailDelay;
        settings->successPanelAppearTime = SuccessDelay;
        main->SetEditorGameSettings(settings);
        main->SetSettingsManager(settingsManager);
        main->SetAssetManager(assets);
        // The harness started the main manager's own (empty) currencies; they leave the bus
        // before they are replaced by the three of this menu.
        Managers::CurrencyManager* started = main->CurrencyManager();
        Bus().Unregister(
            EventTypes::CurrencyEarned,
            Managers::Events::Callback::Of<&Managers::CurrencyManager::EarnMoney>(*started));
        Bus().Unregister(
            EventTypes::CurrencySpent,
            Managers::Events::Callback::Of<&Managers::CurrencyManager::SpendMoney>(*started));
        main->SetCurrencyManager(currencies);
        for (const char* sign : {"$", "G", "*"}) {
            Managers::Currencies::Currency currency;
            currency.currencySign = sign;
            // The saved amount: what a currency that is kept across levels starts with.
            const auto index = static_cast<std::int32_t>(currencies->currencies.size());
            Data::Preferences().SetInt(Managers::Currencies::Currency::PrefKey(index),
                                       10 * (index + 1));
            currency.currencyImage = Sprite(sign);
            currencies->currencies.push_back(currency);
        }
        AddTo(*assets);
        assets->Initialize();
        Build();
        using Managers::Events::Callback;
        Bus().Register(EventTypes::LevelFinish, Callback::Of<&CoreTests::Listener::Record>(finish));
        Bus().Register(EventTypes::LevelRestart,
                       Callback::Of<&CoreTests::Listener::Record>(restart));
        Bus().Register(EventTypes::LoadSceneStart,
                       Callback::Of<&CoreTests::Listener::Record>(loadStart));
        Bus().Register(EventTypes::LevelStart, Callback::Of<&CoreTests::Listener::Record>(start));
    }

    void Start() {
        currencies->Initialize();
        main->SetMenuManager(menu);
        menu->Initialize();
        settingsManager->Initialize();
    }

    Managers::Events::EventManager& Bus() const { return harness.Bus(); }
    void Raise(EventTypes type, const Managers::Events::EventArgs* args = nullptr) {
        Bus().InvokeEvent(type, args);
    }
    /// Frames of 0.02 s for about `seconds` of game time.
    void Run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / 0.02f));
        for (int i = 0; i < frames; ++i)
            harness.Step(0.02f);
    }

    MainManagerHarness harness;
    Managers::MainManager* main = harness.main;
    std::shared_ptr<EditorGameSettings> settings = std::make_shared<EditorGameSettings>();
    std::shared_ptr<Managers::SettingsManager> settingsManager =
        std::make_shared<Managers::SettingsManager>();
    std::shared_ptr<::AssetManager> assets = std::make_shared<::AssetManager>();
    std::shared_ptr<Managers::CurrencyManager> currencies =
        std::make_shared<Managers::CurrencyManager>();

    CoreTests::Journal journal;
    CoreTests::Listener finish{journal, "LevelFinish"};
    CoreTests::Listener restart{journal, "LevelRestart"};
    CoreTests::Listener loadStart{journal, "LoadSceneStart"};
    CoreTests::Listener start{journal, "LevelStart"};
};

} // namespace Kel::Testing
