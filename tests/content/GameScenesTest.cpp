/*
 * Boots the game from its data files inside an engine Runtime and checks what a player would meet
 * first: the managers, the first level, the music and the money labels. The fixture gives each
 * test a fresh runtime with the game's scenes registered. A test then starts the game, through
 * StartGame or by loading the empty scene, steps frames so that loading can go on, and reads the
 * result through MainManager, the scene list or the audio device.
 */
#include "content/GameScenes.h"

#include "core/EventManager.h"
#include "core/EventTypes.h"
#include "core/MainManager.h"
#include "data/SettingsManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Text.h"
#include "game/economy/MoneyManager.h"
#include "game/enemies/TimeManager.h"
#include "presentation/Glint.h"
#include "services/AudioManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace content {
namespace {

using Kel::Managers::MainManager;

class GameScenesTest : public ::testing::Test {
protected:
    // Declared ahead of the content, so the runtime is there while the content loads and is
    // destroyed after it.
    engine::Runtime runtime;
    GameContent game = LoadGameContent();

    void SetUp() override { RegisterGameScenes(runtime.Scenes(), game); }

    std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (engine::Scene* scene : runtime.Scenes().LoadedScenes())
            names.push_back(scene->Name());
        return names;
    }

    // Steps 1/60 s frames until the level change has settled: the loader scene has gone.
    void PlayUntilTheFirstLevelShows() {
        // The loader scene need not be there on the first frames, so its absence counts only once
        // it has been seen. Without this flag the loop could return before the level change has
        // begun.
        bool loaderSeen = false;
        // 600 frames of 1/60 s are 10 s of game time, which bounds the wait when a level never
        // finishes.
        for (int frame = 0; frame < 600; ++frame) {
            runtime.Step(1.0f / 60.0f);
            const bool loader = runtime.Scenes().Find("LevelLoaderScene") != nullptr;
            loaderSeen = loaderSeen || loader;
            if (loaderSeen && !loader)
                return;
        }
        // FAIL returns from this helper only; the calling test goes on to its own checks.
        FAIL() << "the first level never finished loading";
    }
};

TEST_F(GameScenesTest, TheGameStartsFromItsDataFilesAndLoadsTheFirstLevel) {
    engine::LogCapture log;
    StartGame(runtime.Scenes());
    MainManager* main = MainManager::Instance();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->EventManager(), nullptr);
    EXPECT_EQ(runtime.GetTime().TargetFrameRate(), 60);
    EXPECT_EQ(runtime.GetTime().VSyncCount(), 0);
    EXPECT_TRUE(main->TimeManager) << "the manager scene carries the time control";
    EXPECT_TRUE(main->MoneyManager);

    int loaded = 0;
    struct Counter {
        int* count;
        void Count(const Kel::Managers::Events::EventArgs*) { ++*count; }
    } counter{&loaded};
    // The event manager exists only after StartGame, and the level's event comes during the frames
    // stepped below, so the registration has to stand between the two.
    main->EventManager()->Register(EventTypes::LevelLoaded,
                                   Kel::Managers::Events::Callback::Of<&Counter::Count>(&counter),
                                   false);
    PlayUntilTheFirstLevelShows();
    EXPECT_EQ(loaded, 1);
    // The order counts here as well as the names, since two vectors are compared.
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"ManagerScene", "Level 1"}));
    // The streamed part is evaluated only when the check fails, so front() is not called on a log
    // without errors.
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

TEST_F(GameScenesTest, BootingThroughTheEmptySceneStartsTheManagersOnce) {
    engine::LogCapture log;
    runtime.Scenes().Load("EmptyScene", engine::LoadMode::Single);
    PlayUntilTheFirstLevelShows();
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"ManagerScene", "Level 1"}));
    EXPECT_EQ(runtime.Scenes().FindAll<MainManager>().size(), 1u);
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

// The music starts with the game where it can be heard, and a headless run never makes it.
TEST_F(GameScenesTest, TheGameStartsItsMusicLoopingWhereItIsHeardAndTheSwitchRulesIt) {
    auto recording = std::make_unique<engine::RecordingAudioDevice>();
    // The runtime takes ownership of the device below; this plain pointer stays behind to look
    // into it.
    engine::RecordingAudioDevice* device = recording.get();
    runtime.SetAudioDevice(std::move(recording));
    engine::LogCapture log;
    StartGame(runtime.Scenes());
    runtime.Step(1.0f / 60.0f);
    // Looks the voice up anew on each call, because the switch below stops and starts it; null
    // means that the music is not playing.
    const auto music = [device]() -> const engine::RecordingAudioDevice::Voice* {
        for (const auto* voice : device->PlayingVoices())
            if (voice->clip->Name() == "music_loop")
                return voice;
        return nullptr;
    };
    ASSERT_NE(music(), nullptr);
    EXPECT_TRUE(music()->looping);
    MainManager::Instance()->SettingsManager()->SetMusic(false);
    EXPECT_EQ(music(), nullptr);
    // The fallback of -1 tells a stored 0 from a setting that was never written.
    EXPECT_EQ(engine::Runtime::Current().Preferences().GetInt("MusicState", -1), 0);
    MainManager::Instance()->SettingsManager()->SetMusic(true);
    EXPECT_NE(music(), nullptr);
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

// A kill's "+N$" label pops up shining and glints as it waits to be paid.
TEST_F(GameScenesTest, EveryMoneyLabelGlintsInItsGold) {
    StartGame(runtime.Scenes());
    runtime.Step(1.0f / 60.0f);
    const Kel::Bowline::MoneyManager* money = MainManager::Instance()->MoneyManager.Get();
    ASSERT_NE(money, nullptr);
    // The loop would pass without checking anything if the list were empty.
    ASSERT_FALSE(money->dollarTexts.empty());
    for (const auto& label : money->dollarTexts) {
        ASSERT_TRUE(label);
        const auto* glint = label->Owner().GetComponent<Kel::Utility::Glint>();
        ASSERT_NE(glint, nullptr) << label->Owner().Name();
        EXPECT_EQ(glint->graphic.Get(), label.Get());
        EXPECT_EQ(glint->colour, label->Colour()) << "it settles to the label's own gold";
    }
}

TEST_F(GameScenesTest, AHeadlessGameMakesNoMusic) {
    StartGame(runtime.Scenes());
    runtime.Step(1.0f / 60.0f);
    const Kel::Managers::AudioManager* audio = MainManager::Instance()->AudioManager();
    ASSERT_NE(audio, nullptr);
    // The setting stays on without an audio device; only the source is left unmade.
    EXPECT_TRUE(audio->MusicOn());
    EXPECT_EQ(audio->MusicSource(), nullptr);
}

} // namespace
} // namespace content
