/*
 * Drives the audio manager against a recording device that keeps a list of plays, voices and the
 * mute state. The first fixture prepares the manager with settings and test sounds but leaves
 * Initialize to each test; stepping the harness moves the game time by which quick repeats are
 * judged. The second fixture runs the start-up of the main manager instead, to check where the
 * audio falls in the order of managers.
 */
#include "services/AudioManager.h"

#include "core/AssetManager.h"
#include "core/EventManager.h"
#include "core/MainManager.h"
#include "core/Preferences.h"
#include "data/SettingsManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "input/InputControl.h"
#include "input/InputManager.h"
#include "levels/GameManager.h"
#include "services/MainManagerHarness.h"
#include "services/PoolingManager.h"
#include "services/ScriptableAudio.h"
#include "services/ScriptablePooling.h"
#include "services/SoundAndInputManagers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kel::Managers {
namespace {

using Audio::AudioID;
using engine::RecordingAudioDevice;

using Testing::TestSounds;

class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() {
        auto recording = std::make_unique<RecordingAudioDevice>();
        // Taken before the move below, which hands ownership to the runtime and leaves the unique
        // pointer null.
        device = recording.get();
        harness.runtime.SetAudioDevice(std::move(recording));
        harness.main->SetSettingsManager(settings);
        // The audio takes its sound switch from the settings, so they are loaded before a test
        // initialises it.
        settings->Initialize();
        audio = engine::CreateObject("Audio")->AddComponent<AudioManager>();
        audio->scriptableAudio = TestSounds();
        harness.main->SetAudioManager(audio);
    }

    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> names;
        for (const auto& play : device->Plays())
            names.push_back(play.clipName);
        return names;
    }
    // Frames are at most a third of a second long, so longer gaps take several.
    void Advance(float seconds) {
        // Advance(0.6f) makes frames of 0.25, 0.25 and about 0.1 s. The last frame is exactly what
        // is left, so the loop ends at zero.
        while (seconds > 0) {
            const float frame = seconds < 0.25f ? seconds : 0.25f;
            harness.Step(frame);
            seconds -= frame;
        }
    }
    float PitchOfLastPlay() const { return device->Plays().back().pitch; }

    Testing::MainManagerHarness harness;
    RecordingAudioDevice* device = nullptr;
    std::shared_ptr<SettingsManager> settings = std::make_shared<SettingsManager>();
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, GivesEverySoundItsOwnSourceOnce) {
    audio->Initialize();
    // The repeat must add neither a second set of sources nor a second subscription; the counts
    // below would double.
    audio->Initialize();
    const auto sources = audio->Owner().GetComponents<engine::AudioSource>();
    ASSERT_EQ(sources.size(), static_cast<std::size_t>(Audio::AudioIDCount));
    for (int i = 0; i < Audio::AudioIDCount; ++i) {
        const Audio::AudioData* sound = audio->Sound(static_cast<AudioID>(i));
        ASSERT_NE(sound, nullptr);
        // The sources were added in AudioID order, so a sound's id is also the index of its
        // source.
        EXPECT_EQ(sound->Source(), sources[static_cast<std::size_t>(i)]);
        EXPECT_FLOAT_EQ(sound->Source()->Volume(), 0.5f);
        EXPECT_FLOAT_EQ(sound->Source()->Pitch(), 1.0f);
    }
    EXPECT_EQ(harness.Bus().Callbacks(EventTypes::ADSOpen).size(), 1u);
}

TEST_F(AudioManagerTest, PlaysOverWhatIsSoundingAtVolumeTimesVolume) {
    audio->Initialize();
    audio->PlayAudio(AudioID::Release);
    audio->PlayAudio(AudioID::Release);
    audio->PlayAudio(AudioID::Fly);
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"Release", "Release", "Fly"}));
    EXPECT_EQ(device->PlayingVoices().size(), 3u);
    // The source stands at 0.5, so a play at 0.25 was scaled by another 0.5.
    EXPECT_FLOAT_EQ(device->Plays().front().volume, 0.25f);
}

// Gaps in seconds of game time between plays of the hit sound, and the pitch each play gets.
TEST_F(AudioManagerTest, QuickRepeatsRiseInPitchAndAPauseStartsAgain) {
    // A gap under 0.5 s raises the pitch by 0.25 up to 2.0, and a gap of exactly 0.5 s already
    // starts again at 1.0. Each case lists one pitch more than it has gaps, for the play before
    // the first gap.
    const struct {
        const char* name;
        std::vector<float> gaps;
        std::vector<float> pitches;
    } cases[] = {
        {"just inside the window", {0.49f}, {1.0f, 1.25f}},
        {"exactly the window", {0.5f}, {1.0f, 1.0f}},
        {"a run climbs and stays at the top",
         {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f},
         {1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.0f, 2.0f}},
        {"a pause in a run", {0.2f, 0.2f, 0.6f, 0.2f}, {1.0f, 1.25f, 1.5f, 1.0f, 1.25f}},
    };
    audio->Initialize();
    for (const auto& c : cases) {
        Advance(1.0f); // the previous case is long over
        std::vector<float> pitches;
        audio->PlayAudio(AudioID::ShotEnemy);
        pitches.push_back(PitchOfLastPlay());
        for (float gap : c.gaps) {
            Advance(gap);
            audio->PlayAudio(AudioID::ShotEnemy);
            pitches.push_back(PitchOfLastPlay());
        }
        ASSERT_EQ(pitches.size(), c.pitches.size()) << c.name;
        for (std::size_t i = 0; i < pitches.size(); ++i)
            EXPECT_NEAR(pitches[i], c.pitches[i], 1e-5f) << c.name << ", play " << i;
    }
}

TEST_F(AudioManagerTest, ThePitchPositionGrowsPastTheTopButThePitchDoesNot) {
    audio->Initialize();
    for (int i = 0; i < 10; ++i) {
        harness.Step(0.05f);
        audio->PlayAudio(AudioID::ShotEnemy);
    }
    const Audio::AudioData* hit = audio->Sound(AudioID::ShotEnemy);
    // The window opens at Initialize, so even the first of these plays counts as a repeat.
    EXPECT_FLOAT_EQ(hit->CurrentPitch(), 10 * 0.25f);
    // The position has reached 2.5 by now, while the pitch stays at the top of the run.
    EXPECT_FLOAT_EQ(hit->Source()->Pitch(), 2.0f);
}

TEST_F(AudioManagerTest, ASoundWithoutRisingPitchIgnoresRepeats) {
    audio->Initialize();
    // Compared without a tolerance below, because a sound whose pitch does not rise leaves its
    // stored time untouched.
    const double before = audio->Sound(AudioID::Release)->LastTime();
    for (int i = 0; i < 3; ++i) {
        harness.Step(0.1f);
        audio->PlayAudio(AudioID::Release);
        EXPECT_FLOAT_EQ(PitchOfLastPlay(), 1.0f);
    }
    EXPECT_EQ(audio->Sound(AudioID::Release)->LastTime(), before);
}

TEST_F(AudioManagerTest, TheSoundSwitchBlocksPlaysButNotStops) {
    audio->Initialize();
    audio->PlayAudio(AudioID::Stretch);
    settings->SetSoundFx(false);
    EXPECT_FALSE(audio->SoundActive());
    // What sounds goes on, unheard; what is asked for now is dropped.
    EXPECT_EQ(device->PlayingVoices().size(), 1u);
    EXPECT_TRUE(device->Muted());
    audio->PlayAudio(AudioID::ShotEnemy);
    audio->PlayAudio(AudioID::Release);
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"Stretch"});
    // A dropped play does not advance the run either. This one came right after Initialize, inside
    // the window, and would have moved the position to 0.25.
    EXPECT_FLOAT_EQ(audio->Sound(AudioID::ShotEnemy)->CurrentPitch(), 0.0f);

    // Stopping has to work while the sound is off, or the voice would still be there when the
    // device is unmuted.
    audio->StopAudio(AudioID::Stretch);
    EXPECT_TRUE(device->PlayingVoices().empty());

    settings->SetSoundFx(true);
    EXPECT_FALSE(device->Muted());
    audio->PlayAudio(AudioID::Release);
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"Stretch", "Release"}));
}

TEST_F(AudioManagerTest, StartsFromTheStoredSoundSwitch) {
    settings->SetSoundFx(false);
    // The switch changes before the audio is initialised, so the manager has to read it from the
    // settings and cannot rely on hearing of the change.
    settings->Initialize();
    audio->Initialize();
    EXPECT_FALSE(audio->SoundActive());
    EXPECT_TRUE(device->Muted());
    audio->PlayAudio(AudioID::Fly);
    EXPECT_TRUE(device->Plays().empty());
}

TEST_F(AudioManagerTest, AnOpenAdvertisementSilencesUntilItClosesThenTheSwitchRules) {
    for (bool switchOn : {true, false}) {
        settings->SetSoundFx(switchOn);
        // On the second pass this is a repeated call. The exact log below, one line for each
        // event, shows that the handlers were not subscribed twice.
        audio->Initialize();
        engine::LogCapture log;
        harness.Bus().InvokeEvent(EventTypes::ADSOpen);
        EXPECT_FALSE(audio->SoundActive());
        audio->PlayAudio(AudioID::Release);
        EXPECT_TRUE(device->Plays().empty());
        harness.Bus().InvokeEvent(EventTypes::ADSClose);
        // Closing the advertisement does not simply turn the sound on: with the switch off it
        // stays silent.
        EXPECT_EQ(audio->SoundActive(), switchOn);
        EXPECT_EQ(log.Infos(), (std::vector<std::string>{"ADSOpen", "ADSClose"}));
        audio->PlayAudio(AudioID::Release);
        EXPECT_EQ(device->Plays().size(), switchOn ? 1u : 0u) << "switch on: " << switchOn;
        // Plays left from the first pass would fail the check for an empty list in the second.
        device->ClearCalls();
    }
}

TEST_F(AudioManagerTest, MissingSoundsAreReportedNotPlayed) {
    auto few = std::make_shared<Audio::ScriptableAudio>(*TestSounds());
    // Release is among the two entries kept, while ShotEnemy and Fly, which has id 3, lose theirs.
    few->audioData.resize(2);
    audio->scriptableAudio = few;
    engine::LogCapture log;
    audio->Initialize();
    EXPECT_TRUE(log.Contains("no entry for ShotEnemy", engine::LogLevel::Error));
    audio->PlayAudio(AudioID::Fly);
    EXPECT_TRUE(log.Contains("no sound 3", engine::LogLevel::Error));
    // A gap in the list costs only the missing sounds; the others still play.
    audio->PlayAudio(AudioID::Release);
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"Release"});
}

} // namespace
} // namespace Kel::Managers

namespace Kel::Managers {
namespace {

// The managers the start-up needs up to and including the touch input.
class AudioStartUpTest : public ::testing::Test {
protected:
    void StartUp(bool withAudio) {
        runtime.Scenes().Register("scenes/LevelLoaderScene.scene", [](engine::Scene&) {});
        engine::SceneObject* root = engine::CreateObject("Managers");
        {
            // Without game settings the manager does not start itself; the test starts it.
            engine::LogCapture quiet;
            main = root->AddComponent<MainManager>();
        }
        main->SetAssetManager(std::make_shared<::AssetManager>());
        main->SetSettingsManager(std::make_shared<SettingsManager>());
        auto* pools = root->AddComponent<PoolingManager>();
        // Empty but not null, since a pooling manager without data logs an error and stays
        // uninitialised.
        pools->poolingData = std::make_shared<Pool::ScriptablePooling>();
        pools->poolParent = &root->GetTransform();
        main->SetPoolingManager(pools);
        main->SetGameManager(root->AddComponent<GameManager>());
        if (withAudio) {
            audio = Testing::AddSoundAndInputManagers(*root, *main);
        } else {
            auto* input = root->AddComponent<InputManager>();
            input->controlSystem = root->AddComponent<InputSystem::InputControl>();
            main->SetInputManager(input);
        }
        // Called once the managers are set, because the start-up ends at the first one it needs
        // and does not find.
        main->Initialize();
    }

    engine::Runtime runtime;
    MainManager* main = nullptr;
    AudioManager* audio = nullptr;
};

TEST_F(AudioStartUpTest, StartsAfterTheSettingsAndBeforeTheLevelFlow) {
    // Stored before the settings are created, so a silent manager afterwards shows that the
    // settings were loaded before the audio asked for them.
    Data::Preferences().SetInt("SoundFxState", 0);
    engine::LogCapture log;
    StartUp(true);
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
    EXPECT_EQ(main->AudioManager(), audio);
    EXPECT_TRUE(audio->IsInitialized());
    EXPECT_FALSE(audio->SoundActive()) << "the stored switch was read first";
    // This subscription belongs to a step after the audio, so it shows that the start-up went on.
    // The test without an audio manager finds none.
    EXPECT_EQ(main->EventManager()->Callbacks(EventTypes::LevelLoaded).size(), 1u);
    // The switch of the settings panel reaches the manager.
    main->SettingsManager()->SetSoundFx(true);
    EXPECT_TRUE(audio->SoundActive());
}

TEST_F(AudioStartUpTest, WithoutAnAudioManagerTheStartUpEndsAtItsStep) {
    engine::LogCapture log;
    StartUp(false);
    EXPECT_TRUE(log.Contains("no audio manager", engine::LogLevel::Error));
    EXPECT_TRUE(main->EventManager()->Callbacks(EventTypes::LevelLoaded).empty());
}

} // namespace
} // namespace Kel::Managers
