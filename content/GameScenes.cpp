/*
 * Loads the game's content and registers the builders that turn it into scenes. LoadGameContent
 * first fills one table of sprites and templates, then hands that table to the file loaders that
 * need it. RegisterGameScenes stores a builder for the manager scene and one for the empty scene,
 * and leaves the level scenes to RegisterLevelScenes. The manager scene's builder makes the menu,
 * then the managers, and hangs them on the main manager, which is how they find one another.
 * StartGame comes last, as it loads a scene that has to be registered by then.
 */
#include "content/GameScenes.h"

#include "content/ArrowTemplates.h"
#include "content/AssetManagerLoader.h"
#include "content/ColorPaletteLoader.h"
#include "content/CurrencyDataLoader.h"
#include "content/CurrencyTemplates.h"
#include "content/DebugOverlay.h"
#include "content/EnemyDataLoader.h"
#include "content/EnemyTemplates.h"
#include "content/GameSettingsLoader.h"
#include "content/LevelDataLoader.h"
#include "content/LevelManagerLoader.h"
#include "content/LevelScenes.h"
#include "content/MenuContent.h"
#include "content/PoolTemplates.h"
#include "content/PoolingDataLoader.h"
#include "content/SettingsContent.h"
#include "content/SkillDataLoader.h"
#include "content/SkillIcons.h"
#include "content/SoundDataLoader.h"
#include "content/Stage.h"
#include "content/UpgradeContent.h"
#include "content/UpgradeDataLoader.h"
#include "content/UpgradeIcons.h"
#include "core/AssetManager.h"
#include "core/EditorGameSettings.h"
#include "core/MainManager.h"
#include "data/CurrencyManager.h"
#include "data/SettingsManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/economy/MoneyExplosionManager.h"
#include "game/economy/MoneyManager.h"
#include "game/economy/MoveCollectable.h"
#include "game/economy/UpgradePanel.h"
#include "game/enemies/TimeManager.h"
#include "input/InputManager.h"
#include "input/Joystick.h"
#include "levels/GameManager.h"
#include "levels/LevelManager.h"
#include "levels/SceneUnloader.h"
#include "services/AudioManager.h"
#include "services/PoolingManager.h"
#include "services/ScriptablePooling.h"
#include "ui/GamePanel.h"
#include "ui/MenuManager.h"
#include "ui/SettingsPanel.h"

namespace content {

namespace {

constexpr const char* ManagerScenePath = "scenes/ManagerScene.scene";
constexpr const char* EmptyScenePath = "scenes/EmptyScene.scene";

// The keys are how other code finds these sprites. The manager scene's builder fetches "money"
// with at(), which throws when the key is missing, so renaming it here means renaming it there.
void AddSprites(AssetSources& sources) {
    const engine::Color on{1, 1, 1, 1};
    const engine::Color off{0.55f, 0.55f, 0.6f, 1};
    sources.sprites["vibration_on"] = engine::SpriteFactory::Vibration(96, on);
    sources.sprites["vibration_off"] = engine::SpriteFactory::Vibration(96, off);
    sources.sprites["money"] = engine::SpriteFactory::Circle(48, {1.0f, 0.8f, 0.2f, 1});
}

// Money rewards: the "+N$" labels and the collectables over the level, flying to the money
// counter's corner. Three of each: more rewards than that at once reuse them in turn.
Kel::Bowline::MoneyManager* AddMoneyRewards(engine::SceneObject& root,
                                            const std::shared_ptr<const engine::Sprite>& money) {
    engine::SceneObject* canvas = engine::CreateObject("Money Canvas", &root.GetTransform());
    canvas->AddComponent<engine::Canvas>()->SetSortOrder(5);
    auto* manager = canvas->AddComponent<Kel::Bowline::MoneyManager>();
    engine::SceneObject* counter = engine::CreateObject("Money Target", &canvas->GetTransform());
    auto* counterRect = counter->AddComponent<engine::RectTransform>();
    // Both anchors sit on the canvas's top right corner, so the offset of -160, -90 moves the
    // target left and down from that corner and it stays there when the canvas changes size.
    counterRect->SetAnchors({1, 1}, {1, 1});
    counterRect->SetAnchoredPosition({-160, -90});
    manager->targetTransform = &counter->GetTransform();
    // Each turn makes one label and one collectable, so the manager's two lists grow together and
    // the same index in both comes from the same turn.
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject* label =
            engine::CreateObject("Dollar Text " + std::to_string(i), &canvas->GetTransform());
        label->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 90});
        auto* text = label->AddComponent<engine::Text>();
        text->SetFontSize(80);
        text->SetBold(true);
        text->SetColour({1.0f, 0.85f, 0.2f, 1});
        // Labels and collectables lie over the level and the menu; without this they could take
        // presses meant for a button beneath them.
        text->SetRaycastTarget(false);
        manager->dollarTexts.push_back(text);
        // Added to the manager's list first and then switched off, so nothing shows until a reward
        // needs it. The collectable below is treated the same way.
        label->SetActive(false);

        engine::SceneObject* collectable =
            engine::CreateObject("Collectable " + std::to_string(i), &canvas->GetTransform());
        collectable->AddComponent<engine::RectTransform>()->SetSizeDelta({64, 64});
        auto* image = collectable->AddComponent<engine::Image>();
        image->SetSprite(money);
        image->SetRaycastTarget(false);
        manager->moveCollectables.push_back(
            collectable->AddComponent<Kel::Bowline::MoveCollectable>());
        collectable->SetActive(false);
    }
    // This object hangs under the root and not under the canvas, so it is not laid out as a part
    // of the interface.
    auto* explosions = engine::CreateObject("Money Explosion", &root.GetTransform())
                           ->AddComponent<Kel::Bowline::MoneyExplosionManager>();
    manager->MoneyExplosionManager = explosions;
    return manager;
}

// The level waits for the first hold: an undrawn joystick over the whole screen raises it.
// It lets the pointer through, so the buttons keep their presses and the hold input of the
// menu sees the same press.
Kel::InputSystem::Joystick* AddHoldJoystick(engine::SceneObject& root) {
    engine::SceneObject* canvas = engine::CreateObject("Input Canvas", &root.GetTransform());
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* area = engine::CreateObject("Joystick", &canvas->GetTransform());
    auto* rect = area->AddComponent<engine::RectTransform>();
    // Anchors in opposite corners together with a size delta of zero stretch the area over the
    // whole canvas, whatever its size.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    // An alpha of 0 keeps the area invisible while the image still covers the canvas.
    area->AddComponent<engine::Image>()->SetColour({1, 1, 1, 0});
    auto* joystick = area->AddComponent<Kel::InputSystem::Joystick>();
    joystick->showGraphics = false;
    return joystick;
}

} // namespace

// A loader's exception is not caught here, so a caller gets either the complete content or none of
// it.
GameContent LoadGameContent() {
    GameContent content;
    AddSprites(content.sources);
    AddSkillIcons(content.sources);
    AddUpgradeIcons(content.sources);
    // Before the default pool templates, which keep a template already registered under a kind.
    AddCurrencyTemplates(content.sources);
    // The enemy data is read here just for the templates and is not kept in the content.
    AddEnemyTemplates(content.sources, LoadEnemyDataFile());
    AddArrowTemplates(content.sources);
    AddPoolTemplates(content.sources);
    content.settings = LoadGameSettingsFile();
    content.assets = LoadAssetManagerFile(content.sources);
    content.currencies = LoadCurrencyDataFile(content.sources);
    content.levels = LoadLevelManagerFile();
    std::vector<std::string> levelScenes;
    // Collected in the level manager's order. The level data is read against this list, which
    // keeps levelData[i] the description of scenes[i].
    for (const auto& level : content.levels->scenes)
        levelScenes.push_back(level.ScenePath());
    // The skills need the icons added to the sources above. They are not stored on their own: each
    // level keeps copies of the ones it offers.
    content.levelData = LoadLevelDataFile(levelScenes, LoadSkillDataFile(content.sources));
    content.pools = LoadPoolingDataFile(content.sources);
    content.sounds = LoadSoundDataFile();
    content.palette = LoadColorPaletteFile();
    content.upgrades = LoadUpgradeDataFile(content.sources);
    return content;
}

void RegisterGameScenes(engine::SceneManager& scenes, const GameContent& content) {
    // The builder captures its own copy of the content, so the caller's may go away before the
    // scene is loaded. The copy shares the objects behind the shared pointers, so what one run of
    // the scene changes in them is still changed in the next.
    scenes.Register(ManagerScenePath, [content](engine::Scene& scene) {
        using namespace Kel::Managers;
        // The menu's roots come first: its panels are live by the time the main manager
        // finds the menu and starts it.
        Menu::GamePanel* gamePanel = BuildMenu(scene)->GamePanel();
        // Without a game panel both results are null, and the main manager is handed those nulls
        // further down.
        auto* upgrades = gamePanel ? BuildUpgradeButtons(*gamePanel, content.upgrades) : nullptr;
        auto* settingsPanel = gamePanel ? BuildSettings(scene, *gamePanel) : nullptr;
        engine::SceneObject* root = scene.CreateObject("Managers");
        // The main manager comes first: its OnCreate starts everything, so every other
        // manager must already be on the object when the builder ends.
        auto* main = root->AddComponent<MainManager>();
        main->SetEditorGameSettings(content.settings);
        main->SetAssetManager(content.assets);
        // A fresh copy of the authored currencies for every run of the scene.
        main->SetCurrencyManager(std::make_shared<CurrencyManager>(*content.currencies));
        // Made anew in each run of the scene, like the currencies, and not taken from the content.
        main->SetSettingsManager(std::make_shared<SettingsManager>());
        auto* pools = root->AddComponent<PoolingManager>();
        pools->poolingData = content.pools;
        // Gives the pool a child object of its own, so that pooled objects can be kept apart from
        // the managers' other children.
        pools->poolParent = &engine::CreateObject("Pool", &root->GetTransform())->GetTransform();
        main->SetPoolingManager(pools);
        main->SetGameManager(root->AddComponent<GameManager>());
        auto* audio = root->AddComponent<AudioManager>();
        audio->scriptableAudio = content.sounds;
        main->SetAudioManager(audio);
        auto* input = root->AddComponent<InputManager>();
        // The joystick is built on a canvas under this same root, so it lives exactly as long as
        // the input manager that reads it.
        input->controlSystem = AddHoldJoystick(*root);
        main->SetInputManager(input);
        main->MoneyManager = AddMoneyRewards(*root, content.sources.sprites.at("money"));
        main->TimeManager = root->AddComponent<Kel::Bowline::TimeManager>();
        main->UpgradePanel = upgrades;
        main->SettingsPanel = settingsPanel;
        BuildStage(scene, content.palette);
        AddDebugOverlay(*root);
    });
    scenes.Register(EmptyScenePath, [](engine::Scene& scene) {
        scene.CreateObject("Boot")->AddComponent<Kel::Managers::Scene::SceneUnloader>();
    });
    // The levels and their data are matched by position, so both must be passed on in the order
    // LoadGameContent left them.
    RegisterLevelScenes(scenes, content.levels, content.levelData, content.upgrades);
}

void StartGame(engine::SceneManager& scenes) {
    // RegisterGameScenes must have run before this. The scene is registered under its full path
    // and asked for here by its bare name.
    scenes.Load("ManagerScene", engine::LoadMode::Single);
}

} // namespace content
