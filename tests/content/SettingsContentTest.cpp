/*
 * Boots the game from its content and works the settings panel with simulated touches, checking
 * its layout and its effect on the clock, the sound and the saved preferences. Touches are queued
 * on the runtime's pointer and handled as the fixture steps the runtime frame by frame. Results
 * are read back from the scene, the preference store, the recording audio device and a journal of
 * ButtonDown events. The last test has to write preferences before the game starts, so it builds
 * its own runtime instead of using the fixture.
 */
#include "content/SettingsContent.h"

#include "content/GameScenes.h"
#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/Listeners.h"
#include "core/MainManager.h"
#include "data/SettingsManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "services/AudioID.h"
#include "services/AudioManager.h"
#include "tests/content/FindIn.h"
#include "ui/GamePanel.h"
#include "ui/KelToggle.h"
#include "ui/MenuManager.h"
#include "ui/SettingsPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace content {
namespace {

using Testing::FindIn;
// The game's sound effects are muted, each on its source.
bool EffectsMuted() {
    const Kel::Managers::AudioManager* audio =
        Kel::Managers::MainManager::Instance()->AudioManager();
    // A missing manager, sound or source counts as not muted, so a sound that was never set up
    // cannot make a mute check pass.
    if (!audio)
        return false;
    for (int i = 0; i < Kel::Managers::Audio::AudioIDCount; ++i) {
        const auto* sound = audio->Sound(static_cast<Kel::Managers::Audio::AudioID>(i));
        if (!sound || !sound->Source() || !sound->Source()->Mute())
            return false;
    }
    return true;
}

using Kel::Managers::MainManager;
using Strings = std::vector<std::string>;

// At this step Run(2.0f) is about 120 frames and Run(0.4f) about 24.
constexpr float Frame = 1.0f / 60.0f;

/// The real game, booted from its data files, with the first level loaded and waiting for
/// the first hold; sounds go to a recording device. Every ButtonDown is written down.
class SettingsContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto recording = std::make_unique<engine::RecordingAudioDevice>();
        // The raw pointer has to be taken before the move on the next line empties the unique_ptr.
        // From then on the runtime owns the device.
        audio = recording.get();
        // The device is in place before the game starts, so sounds from the very start reach it as
        // well.
        runtime.SetAudioDevice(std::move(recording));
        RegisterGameScenes(runtime.Scenes(), game);
        StartGame(runtime.Scenes());
        main = MainManager::Instance();
        panel = main->SettingsPanel.Get();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // pointers without checking them again.
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(main->MenuManager(), nullptr);
        gamePanel = main->MenuManager()->GamePanel();
        // Registered before the two seconds of play below, so a stray ButtonDown during that time
        // would also show up in the journal.
        main->EventManager()->Register(
            EventTypes::ButtonDown,
            Kel::Managers::Events::Callback::Of<&CoreTests::Listener::A>(pressed));
        Run(2.0f); // the level is up and the circle open
    }

    // Time passes in whole frames, so a length that is no multiple of Frame is rounded up to the
    // next one.
    void Run(float seconds) {
        for (float time = 0; time < seconds; time += Frame)
            runtime.Step(Frame);
    }
    // Press and release fall in separate frames, so the game gets to see the pointer held down for
    // one step. A tap therefore also moves the game on by two frames.
    void Tap(engine::Vector2 at) {
        runtime.Pointer().Push({engine::PointerPhase::Down, at, 0});
        runtime.Step(Frame);
        runtime.Pointer().Push({engine::PointerPhase::Up, at, 0});
        runtime.Step(Frame);
    }
    // The object must have a RectTransform, as the result is dereferenced unchecked.
    static engine::Rect RectOf(const engine::SceneObject& object) {
        return object.GetComponent<engine::RectTransform>()->ScreenRect();
    }
    // Gear and Close search by name on each call and dereference what they find, so both names
    // have to exist below their panels.
    engine::SceneObject& Gear() const { return *FindIn(gamePanel->Owner(), "Settings"); }
    engine::SceneObject& Close() const { return *FindIn(panel->Owner(), "Close"); }
    float Scale() { return runtime.GetTime().TimeScale(); }
    float Alpha() const { return engine::CanvasGroup::EffectiveAlpha(panel->Owner()); }

    // Declared before the runtime, so it is built first and destroyed last and can catch messages
    // from the whole life of the runtime.
    engine::LogCapture log;
    engine::Runtime runtime;
    GameContent game = LoadGameContent();
    // Owned by the runtime once SetUp has handed it over.
    engine::RecordingAudioDevice* audio = nullptr;
    MainManager* main = nullptr;
    SettingsPanel* panel = nullptr;
    Kel::Managers::Menu::GamePanel* gamePanel = nullptr;
    // Must stand before `pressed`, which is built from it. A press then appears in the journal as
    // "ButtonDown.A".
    CoreTests::Journal journal;
    CoreTests::Listener pressed{journal, "ButtonDown"};
};

TEST_F(SettingsContentTest, ThePanelFitsTheScreenAndNamesEverySwitchFromTopToBottom) {
    // The screen begins at 0, 0, so its width and height also serve as the right and bottom
    // limits.
    const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::Width()),
                              static_cast<float>(engine::Screen::Height())};
    panel->Owner().VisitTree(true, [&](const engine::SceneObject& object) {
        if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
            const engine::Rect drawn = rect->ScreenRect();
            EXPECT_GE(drawn.x, screen.x) << object.Name();
            EXPECT_GE(drawn.y, screen.y) << object.Name();
            EXPECT_LE(drawn.x + drawn.width, screen.width) << object.Name();
            EXPECT_LE(drawn.y + drawn.height, screen.height) << object.Name();
        }
        return true;
    });

    // The title, then one label per switch, each on its row left of its switch.
    std::vector<engine::Text*> texts = panel->Owner().GetComponentsInChildren<engine::Text>(true);
    // Sorting by the top edge makes the result independent of the order of the objects in the
    // tree, and puts the title at index 0.
    std::sort(texts.begin(), texts.end(), [](const engine::Text* a, const engine::Text* b) {
        return RectOf(a->Owner()).y < RectOf(b->Owner()).y;
    });
    Strings written;
    for (const engine::Text* text : texts) {
        written.push_back(text->String());
        EXPECT_GE(text->FontSize(), 48.0f) << text->String() << " is readable";
    }
    // Comparing the whole list also catches an extra text or a missing one.
    EXPECT_EQ(written, (Strings{"SETTINGS", "Sound", "Music", "Vibration", "Reduced motion"}));
    // Listed in the order of the labels. The title takes index 0 of the texts, so switch i belongs
    // to text i + 1.
    const KelToggle* toggles[] = {panel->soundToggle.Get(), panel->musicToggle.Get(),
                                  panel->vibToggle.Get(), panel->reducedMotionToggle.Get()};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(toggles[i], nullptr);
        const engine::Rect label = RectOf(texts[static_cast<std::size_t>(i) + 1]->Owner());
        const engine::Rect toggle = RectOf(toggles[i]->Owner());
        EXPECT_LT(label.x + label.width, toggle.x) << written[static_cast<std::size_t>(i) + 1];
        // The middle of the switch has to lie within the height of the label: a label from y 100
        // to 160 accepts a switch centred at 130 but not one centred at 160.
        EXPECT_TRUE(label.YMin() < toggle.Center().y && toggle.Center().y < label.YMax())
            << "on the same row as its switch";
    }
    EXPECT_NE(Close().GetComponent<engine::Button>(), nullptr);
}

TEST_F(SettingsContentTest, TheGearStandsClearOfTheOtherButtonsAndOfTheField) {
    const engine::Rect gear = RectOf(Gear());
    const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::Width()),
                              static_cast<float>(engine::Screen::Height())};
    EXPECT_GE(gear.XMin(), 0.0f);
    EXPECT_GE(gear.YMin(), 0.0f);
    EXPECT_LE(gear.XMax(), screen.width);
    // The gear itself is among these buttons and has to be skipped, since it would overlap its own
    // rectangle.
    for (const engine::Button* button :
         gamePanel->Owner().GetComponentsInChildren<engine::Button>(true))
        if (&button->Owner() != &Gear()) {
            EXPECT_FALSE(gear.Overlaps(RectOf(button->Owner()))) << button->Owner().Name();
        }
    // Where a finger (and the bot) holds to aim.
    EXPECT_FALSE(gear.Contains({screen.width * 0.5f, screen.height * 0.58f}));
    // On a screen 1920 high the gear must end above 480, while the aiming point lies at about
    // 1114.
    EXPECT_LT(gear.y + gear.height, screen.height * 0.25f) << "up in the top bar";
}

TEST_F(SettingsContentTest, TheGearStopsTheGameThePanelAnswersAndCloseLetsTheGameRun) {
    Tap(RectOf(Gear()).Center());
    // Frames go on being stepped while the time scale is 0, so the opening can only finish here if
    // it does not wait for scaled time.
    Run(1.6f);
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_EQ(Alpha(), 1.0f) << "fully shown though the clock stands still";
    EXPECT_TRUE(engine::CanvasGroup::EffectiveInteractable(panel->Owner()));
    const engine::SceneObject& card = *FindIn(panel->Owner(), "Card");
    EXPECT_EQ(card.GetTransform().LocalScale(), engine::Vector3::One())
        << "the opening animation played out";
    EXPECT_TRUE(journal.empty()) << "the gear kept its press from the hold input";

    // The dim takes a press over the field: no shot while the panel is up.
    Tap({engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.58f});
    EXPECT_TRUE(journal.empty());

    Tap(RectOf(panel->soundToggle->Owner()).Center());
    // The fallback of -1 tells a key that was never written from a stored 0, which means off.
    EXPECT_EQ(runtime.Preferences().GetInt(Kel::Managers::SettingsManager::SoundFxKey, -1), 0);
    EXPECT_TRUE(EffectsMuted());
    // The music has its own switch and plays on.
    bool musicHeard = false;
    // A voice may be playing at volume 0, so being in the list is not enough to count as heard.
    for (const auto* voice : audio->PlayingVoices())
        musicHeard = musicHeard || (voice->clip->Name() == "music_loop" && voice->volume > 0.0f);
    EXPECT_TRUE(musicHeard);

    Tap(RectOf(Close()).Center());
    Run(0.4f);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(Alpha(), 0.0f);
    // A hidden panel that still blocked raycasts would swallow the next tap on the field.
    EXPECT_FALSE(engine::CanvasGroup::EffectiveBlocksRaycasts(panel->Owner()));
    // The field takes the hold again.
    Tap({engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.58f});
    // Exactly one entry: the earlier taps on the gear, the dim, the switch and the close button
    // must have left none.
    EXPECT_EQ(journal, Strings{"ButtonDown.A"});
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

// The panel starts after the settings manager has read the save: its switches show what the
// player chose last time.
TEST(SettingsStartTest, TheSwitchesShowTheSavedChoicesFromTheStart) {
    engine::LogCapture log;
    engine::Runtime runtime;
    // The saved values have to be stored before StartGame. The music key is left unset on purpose,
    // to show that a switch without a saved choice starts on.
    runtime.Preferences().SetInt(Kel::Managers::SettingsManager::SoundFxKey, 0);
    runtime.Preferences().SetInt(Kel::Managers::SettingsManager::VibrationKey, 0);
    runtime.Preferences().SetInt("ReducedMotion", 1);
    const GameContent game = LoadGameContent();
    RegisterGameScenes(runtime.Scenes(), game);
    StartGame(runtime.Scenes());
    const SettingsPanel* panel = MainManager::Instance()->SettingsPanel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->soundToggle->value);
    EXPECT_TRUE(panel->musicToggle->value);
    EXPECT_FALSE(panel->vibToggle->value);
    EXPECT_TRUE(panel->reducedMotionToggle->value);
    // No frame has been stepped yet, so the saved choice must already reach the sound sources
    // during the start.
    EXPECT_TRUE(EffectsMuted());
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

} // namespace
} // namespace content
