/*
 * Checks a panel that names the next chapter and swaps a waiting prompt for the level and wave
 * progress. The fixture starts a main manager, builds the widgets by hand and then registers the
 * panel, so from there on it is driven by events alone. Tests fire those events through the
 * manager or the static event runner and read back the text and which groups are active.
 */
#include "game/economy/LevelInfoPanel.h"

#include "core/AssetManager.h"
#include "core/EventManager.h"
#include "core/EventRunner.h"
#include "core/MainManager.h"
#include "core/Preferences.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>

namespace Kel::Bowline {
namespace {

/// The panel with its widgets, subscribed on a running main manager's bus.
class LevelInfoPanelTest : public ::testing::Test {
protected:
    LevelInfoPanelTest() {
        engine::LogCapture quiet; // the start-up ends at the managers left out
        main = engine::CreateObject("ManagerScene")->AddComponent<Managers::MainManager>();
        main->SetAssetManager(std::make_shared<AssetManager>());
        main->Initialize();

        engine::SceneObject* root = engine::CreateObject("Level Info");
        panel = root->AddComponent<LevelInfoPanel>();
        panel->chapterText =
            engine::CreateObject("Chapter", &root->GetTransform())->AddComponent<engine::Text>();
        levelGroup = engine::CreateObject("Level", &root->GetTransform());
        waveGroup = engine::CreateObject("Wave", &root->GetTransform());
        panel->LevelParent = &levelGroup->GetTransform();
        panel->WaveParent = &waveGroup->GetTransform();
        panel->LevelText = engine::CreateObject("Level Text", &levelGroup->GetTransform())
                               ->AddComponent<engine::Text>();
        panel->LevelProgressImage = engine::CreateObject("Level Bar", &levelGroup->GetTransform())
                                        ->AddComponent<engine::Image>();
        waiting = engine::CreateObject("Tap To Play", &root->GetTransform());
        // The null entry makes each load and each first press meet an empty slot, which the panel
        // has to pass over.
        panel->levelLoadedOpenObjects = {waiting, nullptr};
        panel->RegisterLevelInfoPanel();
    }

    void LevelLoaded() { main->EventManager()->InvokeEvent(EventTypes::LevelLoaded, nullptr); }
    // This is not the negation of Playing: a panel that switched only some of its three groups
    // fails both checks.
    bool Waiting() const {
        return waiting->ActiveSelf() && !levelGroup->ActiveSelf() && !waveGroup->ActiveSelf();
    }
    bool Playing() const {
        return !waiting->ActiveSelf() && levelGroup->ActiveSelf() && waveGroup->ActiveSelf();
    }

    // As a member the runtime exists before the constructor body creates the first object. The
    // pointers below are borrowed; the fixture deletes none of them.
    engine::Runtime runtime;
    Managers::MainManager* main = nullptr;
    LevelInfoPanel* panel = nullptr;
    engine::SceneObject* levelGroup = nullptr;
    engine::SceneObject* waveGroup = nullptr;
    engine::SceneObject* waiting = nullptr;
};

TEST_F(LevelInfoPanelTest, TheChapterIsTheNextLevelToPlay) {
    struct Case {
        int storedLevel; // levels won so far
        const char* title;
    } cases[] = {{-1, "Chapter 1"}, {0, "Chapter 1"}, {1, "Chapter 2"}, {10, "Chapter 11"}};
    // The case of -1 leaves the key unwritten, as on a first run. It has to come first, because
    // the later cases store a level that would remain.
    for (const Case& c : cases) {
        if (c.storedLevel >= 0)
            Data::Preferences().SetInt("Level", c.storedLevel);
        LevelLoaded();
        EXPECT_EQ(panel->chapterText->String(), c.title) << c.storedLevel;
    }
    // 2147483647 is the largest 32-bit signed value, so adding one has to happen in a wider type
    // to give 2147483648 and not a negative chapter.
    EXPECT_EQ(LevelInfoPanel::ChapterTitle(2147483647), "Chapter 2147483648") << "no wrap round";
}

TEST_F(LevelInfoPanelTest, LoadingWaitsAndTheFirstPressShowsTheProgress) {
    LevelLoaded();
    EXPECT_TRUE(Waiting());
    Managers::Events::EventRunner::LevelStart2();
    EXPECT_TRUE(Playing());
    // The next level waits again.
    LevelLoaded();
    EXPECT_TRUE(Waiting());
    // Only the first press of a level counts; the plain level start changes nothing.
    Managers::Events::EventRunner::LevelStart();
    EXPECT_TRUE(Waiting());
}

TEST_F(LevelInfoPanelTest, ItListensForTheWholeRun) {
    // Finishing a level drops registrations made for that level only. The panel registers once, in
    // the constructor, so it would stay silent from the second level on if it used that kind.
    Managers::Events::EventRunner::LevelFinish(); // ends the per-level registrations
    LevelLoaded();
    EXPECT_TRUE(Waiting());
    Managers::Events::EventRunner::LevelStart2();
    EXPECT_TRUE(Playing());
}

} // namespace
} // namespace Kel::Bowline
