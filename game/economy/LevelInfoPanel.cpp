/*
 * Switches the level screen between a waiting mode and a playing mode in answer to two bus events.
 * RegisterLevelInfoPanel needs the main manager to exist, and subscribes both handlers.
 * LevelLoaded then fills in the two titles and shows the waiting objects, and LevelStart swaps
 * those for the progress groups. The handlers ignore their arguments and set each group outright,
 * so running one twice gives the same screen.
 */
#include "game/economy/LevelInfoPanel.h"

#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/MainManager.h"
#include "core/Preferences.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "levels/LevelTitle.h"

namespace Kel::Bowline {

namespace {

// An empty reference is skipped, so a scene without this group still switches the rest.
void SetGroupActive(const engine::Ref<engine::Transform>& group, bool active) {
    if (engine::Transform* root = group.Get())
        root->Owner().SetActive(active);
}

void SetAllActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
    for (const engine::Ref<engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

} // namespace

// Widened before the addition, because the largest 32-bit level plus one would overflow.
std::string LevelInfoPanel::ChapterTitle(std::int32_t storedLevel) {
    return "Chapter " + std::to_string(std::int64_t{storedLevel} + 1);
}

void LevelInfoPanel::RegisterLevelInfoPanel() {
    Managers::Events::EventManager* bus = Managers::MainManager::Instance()->EventManager();
    if (!bus) {
        engine::Log::Error("LevelInfoPanel: there is no event bus; the panel does not change.");
        return;
    }
    using Managers::Events::Callback;
    bus->Register(EventTypes::LevelLoaded, Callback::Of<&LevelInfoPanel::LevelLoaded>(*this));
    bus->Register(EventTypes::LevelStart2, Callback::Of<&LevelInfoPanel::LevelStart>(*this));
}

void LevelInfoPanel::LevelLoaded(const Managers::Events::EventArgs*) {
    if (engine::Text* title = chapterText.Get())
        title->SetString(ChapterTitle(Data::Preferences().GetInt("Level", 0)));
    // The level before has been unloaded by the time the next one has loaded.
    const LevelTitle* level = engine::Runtime::Current().Scenes().FindFirst<LevelTitle>();
    // A level without a title clears the text; otherwise the title of the level before would stay
    // on screen.
    if (engine::Text* text = levelTitleText.Get())
        text->SetString(level ? level->Title() : std::string());
    SetGroupActive(LevelParent, false);
    SetGroupActive(WaveParent, false);
    SetAllActive(levelLoadedOpenObjects, true);
}

void LevelInfoPanel::LevelStart(const Managers::Events::EventArgs*) {
    SetAllActive(levelLoadedOpenObjects, false);
    SetGroupActive(LevelParent, true);
    SetGroupActive(WaveParent, true);
}

} // namespace Kel::Bowline
