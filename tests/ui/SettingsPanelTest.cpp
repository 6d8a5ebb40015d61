/*
 * Drives the settings panel with pointer presses and fixed frames, and checks what comes out at
 * the far end: stored preferences, sound voices, haptics, time scale and announced events. The
 * fixture builds the panel and wires the managers but leaves their initialization to Start, so a
 * test first stores values or takes parts away, then calls Start. The recording devices belong to
 * the runtime and are read through raw pointers. Because an open panel brings game time to a stop,
 * several tests wait for that before tapping.
 */
#include "ui/SettingsPanel.h"

#include "ToggleParts.h"
#include "core/BoolArgs.h"
#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/Listeners.h"
#include "core/MainManager.h"
#include "core/Preferences.h"
#include "data/SettingsManager.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/haptics/RecordingHapticsDevice.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/TimeManager.h"
#include "presentation/DisplayOptions.h"
#include "services/AudioID.h"
#include "services/AudioManager.h"
#include "services/HapticController.h"
#include "services/MainManagerHarness.h"
#include "services/SoundAndInputManagers.h"
#include "tests/engine/prefs/FaultyPreferenceStore.h"
#include "ui/KelToggle.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Kel::Testing {
namespace {

using Managers::SettingsManager;

constexpr float Frame = 1.0f / 60.0f;

/// The settings panel on a running main manager, with the settings, audio and time managers
/// and the recording sound and haptics devices. The panel is a canvas-wide dim with the four
/// switches and a close button; its fade takes the authored quarter second. Every
/// VibrationChange is written down in `journal`.
class SettingsPanelTest : public ::testing::Test {
protected:
    SettingsPanelTest() {
        // These options are reached through static calls, so a value left by one test could reach
        // the next; they are reset both here and in the destructor.
        DisplayOptions::Reset();
        auto store = std::make_unique<engine::testing::FaultyPreferenceStore>();
        // The raw pointer is taken before the move, which leaves the unique_ptr empty; the runtime
        // owns the store from then on. The two devices below follow the same pattern.
        prefs = store.get();
        harness.runtime.SetPreferences(std::move(store));
        auto sound = std::make_unique<engine::RecordingAudioDevice>();
        audioDevice = sound.get();
        harness.runtime.SetAudioDevice(std::move(sound));
        auto haptics = std::make_unique<engine::RecordingHapticsDevice>();
        hapticsDevice = haptics.get();
        harness.runtime.SetHapticsDevice(std::move(haptics));

        harness.main->SetSettingsManager(settings);
        engine::SceneObject* managers = engine::CreateObject("Managers");
        audio = managers->AddComponent<Managers::AudioManager>();
        audio->scriptableAudio = TestSounds();
        harness.main->SetAudioManager(audio);
        time = managers->AddComponent<Bowline::TimeManager>();
        harness.main->TimeManager = time;
        harness.Bus().Register(EventTypes::VibrationChange,
                               Managers::Events::Callback::Of<&CoreTests::Listener::Record>(vib));
        BuildPanel();
    }
    ~SettingsPanelTest() override { DisplayOptions::Reset(); }

    void BuildPanel() {
        engine::SceneObject* canvas = engine::CreateObject("Settings Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* root = engine::CreateObject("Settings Panel", &canvas->GetTransform());
        auto* rect = root->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        group = root->AddComponent<engine::CanvasGroup>();
        group->SetAlpha(0);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
        root->AddComponent<engine::Image>();
        panel = root->AddComponent<SettingsPanel>();
        // A quarter second is 15 frames, so the 0.3 s (18 frames) that tests run after opening or
        // closing covers the whole fade.
        panel->appearTime = 0.25f;
        panel->disappearTime = 0.25f;
        const char* names[] = {"Sound", "Music", "Vibration", "Reduced motion"};
        // The switches stand at heights 450, 200, -50 and -300. Tracks are 100 high, which leaves
        // 150 between neighbours, so a tap at one centre cannot land on another.
        for (int i = 0; i < 4; ++i)
            toggles[i].Build(*root, names[i], {0, 450.0f - 250.0f * static_cast<float>(i)});
        // The tests rely on this index order: toggles, StoredSwitches::shown and
        // SwitchFlip::toggle all count 0 sound, 1 music, 2 vibration, 3 reduced motion.
        panel->soundToggle = toggles[0].toggle;
        panel->musicToggle = toggles[1].toggle;
        panel->vibToggle = toggles[2].toggle;
        panel->reducedMotionToggle = toggles[3].toggle;
        close = engine::CreateObject("Close", &root->GetTransform());
        close->AddComponent<engine::RectTransform>()->SetAnchoredPosition({0, -600});
        close->AddComponent<engine::Image>();
        close->AddComponent<engine::Button>()->OnClick().Add([this] { panel->Exit(); });
    }

    /// The start-up steps that concern the panel, in the main manager's order.
    void Start() {
        settings->Initialize();
        audio->Initialize();
        panel->Initialize();
        journal.clear();
    }
    // Steps whole frames, rounded to the nearest: 0.3 s gives 18 and 1.6 s gives 96. Without the
    // added half, a quotient a hair below a whole number would lose a frame.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / Frame + 0.5f);
        for (int i = 0; i < frames; ++i)
            harness.Step(Frame);
    }
    // The press and the release get a frame each, so one tap moves the clock on by two frames and
    // its effect can be checked on return.
    void Tap(engine::Vector2 at) {
        harness.runtime.Pointer().Push({engine::PointerPhase::Down, at, 0});
        harness.Step(Frame);
        harness.runtime.Pointer().Push({engine::PointerPhase::Up, at, 0});
        harness.Step(Frame);
    }
    void TapToggle(int index) { Tap(toggles[index].Centre()); }
    engine::Vector2 CloseButton() const {
        return close->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }
    float Scale() { return harness.runtime.GetTime().TimeScale(); }
    /// Open, and long enough for time to have come to a stop.
    void OpenAndWait() {
        // Time stops 1.5 s (90 frames) after opening; 96 frames leave a small margin.
        panel->Open();
        Run(1.6f);
        ASSERT_EQ(Scale(), 0.0f);
    }
    // The fallback of -1 tells a key that was never written from a stored 0.
    int Stored(std::string_view key) const { return Data::Preferences().GetInt(key, -1); }

    MainManagerHarness harness;
    engine::testing::FaultyPreferenceStore* prefs = nullptr;
    engine::RecordingAudioDevice* audioDevice = nullptr;
    engine::RecordingHapticsDevice* hapticsDevice = nullptr;
    std::shared_ptr<SettingsManager> settings = std::make_shared<SettingsManager>();
    Managers::AudioManager* audio = nullptr;
    Bowline::TimeManager* time = nullptr;
    SettingsPanel* panel = nullptr;
    engine::CanvasGroup* group = nullptr;
    ToggleParts toggles[4];
    engine::SceneObject* close = nullptr;
    // Must be declared before `vib`, whose initializer takes it, since members are initialized in
    // declaration order.
    CoreTests::Journal journal;
    CoreTests::Listener vib{journal, "VibrationChange"};
};

// One set of preferences found at start-up and the switch positions expected from it. A key left
// out of `stored` is not written, which is how the first run is tried.
struct StoredSwitches {
    const char* name;
    std::map<std::string, int> stored;
    bool shown[4]; // sound, music, vibration, reduced motion
};

void PrintTo(const StoredSwitches& param, std::ostream* out) {
    *out << param.name;
}

class SettingsPanelStartTest : public SettingsPanelTest,
                               public ::testing::WithParamInterface<StoredSwitches> {};

TEST_P(SettingsPanelStartTest, TheTogglesShowTheStoredSwitchesAndCallNothing) {
    for (const auto& [key, value] : GetParam().stored)
        Data::Preferences().SetInt(key, value);
    // Counted after the test's own SetInt calls, so only writes made by Start would show.
    const int writes = prefs->writes;
    Start();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const bool on = GetParam().shown[i];
        EXPECT_EQ(toggles[i].toggle->value, on);
        // No frame has run since Start, so the knob must be put in place directly instead of
        // sliding there.
        EXPECT_EQ(toggles[i].Knob(), on ? ToggleParts::OnAt : ToggleParts::OffAt);
        EXPECT_EQ(toggles[i].Shown(), on ? toggles[i].on : toggles[i].off);
    }
    EXPECT_EQ(prefs->writes, writes) << "setting up stores nothing";
    EXPECT_TRUE(journal.empty()) << "nor announces anything";
}

// The name function makes each case's `name` part of the test's name, so names must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Stored, SettingsPanelStartTest,
    ::testing::Values(
        StoredSwitches{"FirstRun", {}, {true, true, true, false}},
        StoredSwitches{
            "AllSwitched",
            {{"SoundFxState", 0}, {"MusicState", 0}, {"VibrationState", 0}, {"ReducedMotion", 1}},
            {false, false, false, true}},
        // Only a stored 1 is on.
        StoredSwitches{
            "OddValues",
            {{"SoundFxState", 2}, {"MusicState", 1}, {"VibrationState", -1}, {"ReducedMotion", 2}},
            {false, true, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsPanelTest, OpeningStopsTimeAndTheFadeFinishesWhileTheClockStandsStill) {
    Start();
    panel->Open();
    // After 18 frames the 15-frame fade is over while the 90-frame slow-down is still under way;
    // the next run brings the count to 96, past the stop.
    Run(0.3f);
    EXPECT_GT(Scale(), 0.0f) << "still slowing down";
    EXPECT_EQ(group->Alpha(), 1.0f) << "faded in on real time";
    EXPECT_TRUE(group->Interactable());
    EXPECT_TRUE(group->BlocksRaycasts());
    Run(1.3f);
    EXPECT_EQ(Scale(), 0.0f) << "stopped after 1.5 s";

    // The stopped game still answers on the panel.
    TapToggle(1);
    EXPECT_FALSE(settings->Music());
    Run(0.5f);
    EXPECT_EQ(toggles[1].Knob(), ToggleParts::OffAt);

    Tap(CloseButton());
    Run(0.3f);
    EXPECT_EQ(Scale(), 1.0f) << "normal speed 0.3 s after closing";
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());
}

TEST_F(SettingsPanelTest, ClosingEarlyResumesFromTheSlowDownReached) {
    Start();
    panel->Open();
    Run(0.75f);
    // 45 of the 90 slow-down frames have passed. The test only requires a value strictly between 0
    // and 1, so it does not depend on the shape of the curve.
    const float reached = Scale();
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 1.0f);
    panel->Exit();
    harness.Step(Frame);
    // One frame after closing, the speed must not have dropped below the value reached: the
    // slow-down has to be over, and the way up may not start again from zero.
    EXPECT_GE(Scale(), reached);
    Run(0.3f);
    EXPECT_EQ(Scale(), 1.0f);
}

struct SwitchFlip {
    const char* name;
    int toggle;
    const char* key;
};

void PrintTo(const SwitchFlip& param, std::ostream* out) {
    *out << param.name;
}

class SettingsPanelFlipTest : public SettingsPanelTest,
                              public ::testing::WithParamInterface<SwitchFlip> {};

// Three flips are stored one by one: a switch that starts at 1 goes 0, 1, 0, and reduced motion
// goes 1, 0, 1. The odd count leaves a value other than the starting one, so putting the old state
// back on closing would show.
TEST_P(SettingsPanelFlipTest, AFlipWhileOpenIsStoredAtOnceAndClosingStoresNothingMore) {
    const SwitchFlip& flip = GetParam();
    // Reduced motion starts off, the others on.
    const int before = flip.toggle == 3 ? 0 : 1;
    Start();
    OpenAndWait();
    TapToggle(flip.toggle);
    EXPECT_EQ(Stored(flip.key), 1 - before);
    TapToggle(flip.toggle);
    EXPECT_EQ(Stored(flip.key), before);
    TapToggle(flip.toggle);
    EXPECT_EQ(Stored(flip.key), 1 - before);
    // Comparing the value alone would miss a second write of the same number, so the store's write
    // count is compared as well.
    const int writes = prefs->writes;
    panel->Exit();
    Run(1.0f);
    EXPECT_EQ(prefs->writes, writes);
    EXPECT_EQ(Stored(flip.key), 1 - before);
}

INSTANTIATE_TEST_SUITE_P(Switches, SettingsPanelFlipTest,
                         ::testing::Values(SwitchFlip{"Sound", 0, "SoundFxState"},
                                           SwitchFlip{"Music", 1, "MusicState"},
                                           SwitchFlip{"Vibration", 2, "VibrationState"},
                                           SwitchFlip{"ReducedMotion", 3, "ReducedMotion"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsPanelTest, SoundOffMutesTheEffectsAtOnceAndSoundOnUnmutesThem) {
    Start();
    audio->PlayAudio(Managers::Audio::AudioID::Stretch);
    ASSERT_EQ(audioDevice->PlayingVoices().size(), 1u);
    OpenAndWait();
    TapToggle(0);
    // The voice must still be playing, at volume 0, and not have been stopped; the check after
    // switching back on expects to hear it again.
    ASSERT_EQ(audioDevice->PlayingVoices().size(), 1u);
    EXPECT_FLOAT_EQ(audioDevice->PlayingVoices().front()->volume, 0.0f)
        << "what sounds now is not heard";
    EXPECT_FALSE(settings->SoundFx());
    audio->PlayAudio(Managers::Audio::AudioID::Release);
    EXPECT_EQ(audioDevice->Plays().size(), 1u) << "and nothing new plays";

    TapToggle(0);
    EXPECT_GT(audioDevice->PlayingVoices().front()->volume, 0.0f);
    audio->PlayAudio(Managers::Audio::AudioID::Release);
    EXPECT_EQ(audioDevice->Plays().size(), 2u);
}

TEST_F(SettingsPanelTest, AStoredSoundOffIsMutedFromTheStart) {
    Data::Preferences().SetInt(SettingsManager::SoundFxKey, 0);
    Start();
    EXPECT_TRUE(audio->Sound(Managers::Audio::AudioID::Stretch)->Source()->Mute());
}

TEST_F(SettingsPanelTest, VibrationOffEndsTheHapticBeingFeltAndTheIconsHearOfIt) {
    Start();
    Utility::HapticController* haptics = Utility::HapticController::Instance();
    haptics->Vibrate(engine::HapticKind::HeavyImpact);
    ASSERT_EQ(hapticsDevice->Played().size(), 1u);
    OpenAndWait();
    TapToggle(2);
    EXPECT_EQ(hapticsDevice->StopCount(), 1);
    EXPECT_EQ(journal, CoreTests::Journal{"VibrationChange:BoolArgs(false)"});
    haptics->Vibrate(engine::HapticKind::HeavyImpact);
    EXPECT_EQ(hapticsDevice->Played().size(), 1u) << "nothing more is felt";

    TapToggle(2);
    EXPECT_EQ(hapticsDevice->StopCount(), 1) << "switching on stops nothing";
    EXPECT_EQ(journal.back(), "VibrationChange:BoolArgs(true)");
    // The cool-down counts game time, which stands still while the panel is open.
    panel->Exit();
    Run(0.5f);
    haptics->Vibrate(engine::HapticKind::HeavyImpact);
    EXPECT_EQ(hapticsDevice->Played().size(), 2u);
}

TEST_F(SettingsPanelTest, TheVibrationSwitchFollowsTheGamePanelsButton) {
    Start();
    // The game panel's button asks for the opposite of the current state.
    settings->ChangeVib(!settings->VibOn());
    // No frame runs between the change and these checks, so the toggle has to be updated directly.
    EXPECT_FALSE(toggles[2].toggle->value);
    EXPECT_EQ(toggles[2].Knob(), ToggleParts::OffAt);
    EXPECT_EQ(journal, CoreTests::Journal{"VibrationChange:BoolArgs(false)"}) << "called nothing";

    OpenAndWait();
    // A switch still believing vibration is on would now send off; the tap must turn it on.
    TapToggle(2);
    EXPECT_TRUE(settings->VibOn());
    EXPECT_EQ(Stored(SettingsManager::VibrationKey), 1);
    EXPECT_EQ(journal.back(), "VibrationChange:BoolArgs(true)");
}

TEST_F(SettingsPanelTest, ReducedMotionTakesEffectTheMomentItIsSwitched) {
    Start();
    ASSERT_FALSE(DisplayOptions::MotionReduced());
    OpenAndWait();
    TapToggle(3);
    EXPECT_TRUE(DisplayOptions::MotionReduced());
    TapToggle(3);
    EXPECT_FALSE(DisplayOptions::MotionReduced());
}

TEST_F(SettingsPanelTest, MissingPartsAreReportedAndTheRestWorks) {
    // Both parts are taken away before Start, since Initialize looks for the toggle and Open for
    // the time manager.
    panel->musicToggle = nullptr;
    harness.main->TimeManager = engine::Ref<Bowline::TimeManager>();
    engine::LogCapture log;
    Start();
    panel->Open();
    Run(0.3f);
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(Scale(), 1.0f);
    TapToggle(0);
    EXPECT_FALSE(settings->SoundFx());
    // The full list is compared, so each missing part must be reported once, in this order, and
    // nothing else may be logged as an error.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "SettingsPanel.Initialize: musicToggle is not set; that switch is not shown.",
                  "SettingsPanel.Open: there is no time manager; the game goes on."}));
}

} // namespace
} // namespace Kel::Testing
