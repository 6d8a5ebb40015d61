#include "levels/GameManager.h"

#include "core/Callback.h"
#include "core/EditorGameSettings.h"
#include "core/EventManager.h"
#include "core/EventRunner.h"
#include "core/KelBehaviour.h"
#include "core/LevelLoadedArgs.h"
#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "levels/LevelRegistry.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace Kel::Managers {

using Events::Callback;

void GameManager::Initialize() {
    Events::EventManager* bus = MainManager::Instance()->EventManager();
    ENGINE_REQUIRE(bus, "GameManager.Initialize: there is no event bus to subscribe to");
    bus->Register(EventTypes::LevelRestart, Callback::Of<&GameManager::LoadLevel>(*this), false);
    bus->Register(EventTypes::LevelFinish, Callback::Of<&GameManager::LoadLevel>(*this), false);
    bus->Register(EventTypes::LevelSuccess, Callback::Of<&GameManager::LevelSuccess>(*this), false);
    bus->Register(EventTypes::LevelLoaded, Callback::Of<&GameManager::LevelLoaded>(*this), false);
}

void GameManager::LevelLoaded(const Events::EventArgs* args) {
    MainManager* main = MainManager::Instance();
    if (const auto* loaded = dynamic_cast<const Events::LevelLoadedArgs*>(args)) {
        if (!loaded->useManagerSceneLightSettings) {
            engine::SceneManager& scenes = engine::Runtime::Current().Scenes();
            if (engine::Scene* level = scenes.Find(main->LastLoadedScene()))
                scenes.SetActiveScene(level);
            else
                engine::Log::Error("GameManager.LevelLoaded: the level scene '" +
                                   main->LastLoadedScene() + "' is not loaded");
        }
        tutorialLevelCount = loaded->tutorialLevelCount;
        totalLevelCount = loaded->totalLevelCount;
        shuffle = loaded->shuffle;
    }

    Game::KelBehaviour::Initialize();
    // The first registry in the loaded scenes subscribes its level's controllers; scenes
    // without one have nothing to subscribe.
    if (LevelRegistry* registry = engine::Runtime::Current().Scenes().FindFirst<LevelRegistry>())
        registry->RegisterAllClass();

    const ::EditorGameSettings* settings = main->EditorGameSettings();
    if (!settings || settings->controllerType == ControllerType::None) {
        Events::EventRunner::LevelStart();
        return;
    }
    Events::EventManager* bus = main->EventManager();
    ENGINE_REQUIRE(bus, "GameManager.LevelLoaded: there is no event bus to wait for a hold on");
    // Never more than one waiting start, even if a level is left before its first hold.
    bus->Unregister(EventTypes::OnHoldStart, Callback::Of<&GameManager::StartGame>(*this));
    bus->Register(EventTypes::OnHoldStart, Callback::Of<&GameManager::StartGame>(*this), false);
}

void GameManager::StartGame(const Events::EventArgs* /*args*/) {
    Events::EventRunner::LevelStart();
    if (Events::EventManager* bus = MainManager::Instance()->EventManager())
        bus->Unregister(EventTypes::OnHoldStart, Callback::Of<&GameManager::StartGame>(*this));
}

void GameManager::LoadLevel(const Events::EventArgs* /*args*/) {
    engine::Runtime::Current().Scenes().LoadAsync("LevelLoaderScene", engine::LoadMode::Additive);
}

Scene::LevelList GameManager::CreateLevelList() const {
    Scene::LevelList list;
    for (std::int32_t index = 0; index < totalLevelCount; ++index)
        list.levels.push_back(index);
    return list;
}

bool GameManager::IsRebuildDue(std::int32_t level, std::int32_t count,
                               std::int32_t totalLevelCount) {
    if (level == count)
        return true;
    if (level < 1)
        return false;
    // The remainder takes the dividend's sign; only a whole multiple counts.
    return (std::int64_t{level} - totalLevelCount) % count == 0;
}

void GameManager::Shuffle(std::vector<std::int32_t>& entries, engine::Random& random) {
    auto n = static_cast<int>(entries.size());
    while (n > 1) {
        const int j = random.Range(0, n);
        --n;
        std::swap(entries[static_cast<std::size_t>(n)], entries[static_cast<std::size_t>(j)]);
    }
}

std::optional<Scene::LevelList> GameManager::StoredLevelList() const {
    engine::PreferenceStore& preferences = engine::Runtime::Current().Preferences();
    const bool stored = preferences.HasKey("LevelList");
    const std::string text = preferences.GetString("LevelList");
    if (stored) {
        std::optional<Scene::LevelList> list = Scene::LevelList::FromJson(text);
        if (list && !list->levels.empty())
            return list;
    }
    // Progress must not stop on a lost or damaged play order: it is rebuilt the way the
    // level manager creates it. The damaged text goes to the log, so nothing is lost.
    const std::string problem = "GameManager.LevelSuccess: the play order \"LevelList\" is " +
                                (stored ? "damaged (\"" + text + "\")" : std::string("missing"));
    if (totalLevelCount < 1) {
        engine::Log::Error(problem + " and no level count is known yet to rebuild it");
        return std::nullopt;
    }
    engine::Log::Error(problem + "; it is rebuilt with every level");
    Scene::LevelList rebuilt = CreateLevelList();
    preferences.SetString("LevelList", rebuilt.ToJson());
    return rebuilt;
}

void GameManager::LevelSuccess(const Events::EventArgs* /*args*/) {
    // The new level and the play order it needs are saved as one: a level saved without its
    // rebuilt order would replay the tutorial for a whole pass.
    engine::Runtime::Current().Preferences().WriteTogether([this] { AdvanceLevel(); });
}

void GameManager::AdvanceLevel() {
    engine::PreferenceStore& preferences = engine::Runtime::Current().Preferences();
    const int stored = preferences.GetInt("Level", 0);
    const std::int32_t level =
        stored < std::numeric_limits<std::int32_t>::max() ? stored + 1 : stored;
    preferences.SetInt("Level", level);

    std::optional<Scene::LevelList> list = StoredLevelList();
    if (!list)
        return;
    const auto count = static_cast<std::int32_t>(list->levels.size());
    if (!IsRebuildDue(level, count, totalLevelCount))
        return;

    Scene::LevelList loop = CreateLevelList();
    const auto skipped = static_cast<std::ptrdiff_t>(std::clamp<std::int32_t>(
        tutorialLevelCount, 0, static_cast<std::int32_t>(loop.levels.size())));
    loop.levels.erase(loop.levels.begin(), loop.levels.begin() + skipped);
    // The level settings keep at least one level after the tutorial; an empty loop could
    // never be played, so the old order stays.
    ENGINE_REQUIRE(!loop.levels.empty(),
                   "GameManager.LevelSuccess: no level is left for the loop (" +
                       std::to_string(totalLevelCount) + " levels, " +
                       std::to_string(tutorialLevelCount) + " of them tutorial levels)");
    if (shuffle)
        Shuffle(loop.levels, engine::Random::Shared());
    preferences.SetString("LevelList", loop.ToJson());
}

} // namespace Kel::Managers
