/*
 * Checks how the listener turns pointer input into the game's press, release and level-start
 * events, and how it runs the hold and release hints of the tutorial. The fixture registers a
 * journal on the event bus, so a test can compare the exact order of events. Touches are pushed to
 * the runtime's pointer and take effect when the harness steps a frame. LevelLoaded arms the
 * listener, and the next press or LevelStartCheck uses that up.
 */
#include "input/InputListener.h"

#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "services/MainManagerHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kel::Bowline {
namespace {

using engine::PointerPhase;
namespace Events = Managers::Events;

/// Writes down the hold input's events in the order they come.
struct Journal {
    // The handlers ignore the arguments, which may differ per event; names and order are what the
    // tests compare.
    void LevelStart2(const Events::EventArgs*) { names.push_back("LevelStart2"); }
    void ButtonDown(const Events::EventArgs*) { names.push_back("ButtonDown"); }
    void ButtonUp(const Events::EventArgs*) { names.push_back("ButtonUp"); }
    std::vector<std::string> names;
};

class InputListenerTest : public ::testing::Test {
protected:
    InputListenerTest() {
        // Half of 540 by 960 is (270, 480), the default position in Touch, so a plain tap lands in
        // the middle of the screen.
        engine::Screen::SetSize(540, 960);
        Events::EventManager& bus = harness.Bus();
        bus.Register(EventTypes::LevelStart2, Events::Callback::Of<&Journal::LevelStart2>(journal));
        bus.Register(EventTypes::ButtonDown, Events::Callback::Of<&Journal::ButtonDown>(journal));
        bus.Register(EventTypes::ButtonUp, Events::Callback::Of<&Journal::ButtonUp>(journal));
        engine::SceneObject* menu = engine::CreateObject("Menu");
        listener = menu->AddComponent<InputListener>();
        hold = engine::CreateObject("Hold to play", &menu->GetTransform());
        release = engine::CreateObject("Release to play", &menu->GetTransform());
        listener->holdToPlay = hold;
        listener->releaseToPlay = release;
        // The hints start as hold shown and release hidden. A test that finds {true, false} after
        // a touch therefore shows that the listener left them alone.
        release->SetActive(false);
    }

    /// A press or release of one finger, delivered with the next frame.
    void Touch(PointerPhase phase, engine::Vector2 at = {270, 480}, int finger = 0) {
        harness.runtime.Pointer().Push({phase, at, finger});
        harness.Step();
    }
    void Tap() {
        Touch(PointerPhase::Down);
        Touch(PointerPhase::Up);
    }
    // The order is hold hint first, then release hint.
    std::vector<bool> Hints() const { return {hold->ActiveSelf(), release->ActiveSelf()}; }

    Testing::MainManagerHarness harness;
    Journal journal;
    InputListener* listener = nullptr;
    engine::SceneObject* hold = nullptr;
    engine::SceneObject* release = nullptr;
};

using Strings = std::vector<std::string>;

// Loading arms one start: the first tap gives LevelStart2 ahead of ButtonDown, and the second
// gives the plain pair because the first press cleared the flag.
TEST_F(InputListenerTest, TheFirstPressOfALevelStartsItBeforeItIsReported) {
    listener->LevelLoaded();
    Tap();
    Tap();
    EXPECT_EQ(journal.names,
              (Strings{"LevelStart2", "ButtonDown", "ButtonUp", "ButtonDown", "ButtonUp"}));
    EXPECT_FALSE(listener->IsLevelLoaded());
}

TEST_F(InputListenerTest, APressBeforeAnyLevelOnlyReportsThePress) {
    Touch(PointerPhase::Down);
    EXPECT_EQ(journal.names, Strings{"ButtonDown"});
}

TEST_F(InputListenerTest, LevelStartCheckStartsALoadedLevelOnce) {
    // No level is loaded yet, so this call does nothing. Of the two calls after LevelLoaded the
    // first raises LevelStart2, and neither the second nor the press repeats it.
    listener->LevelStartCheck();
    listener->LevelLoaded();
    listener->LevelStartCheck();
    listener->LevelStartCheck();
    Touch(PointerPhase::Down);
    EXPECT_EQ(journal.names, (Strings{"LevelStart2", "ButtonDown"}));
}

TEST_F(InputListenerTest, OnlyTheFirstFingersReleaseIsTheGames) {
    Touch(PointerPhase::Down, {100, 100}, 0);
    // While finger 0 is down, finger 1 reports neither its press nor its release.
    Touch(PointerPhase::Down, {300, 300}, 1);
    Touch(PointerPhase::Up, {300, 300}, 1);
    EXPECT_EQ(journal.names, Strings{"ButtonDown"});
    Touch(PointerPhase::Up, {100, 100}, 0);
    EXPECT_EQ(journal.names, (Strings{"ButtonDown", "ButtonUp"}));
}

TEST_F(InputListenerTest, PressesTheUserInterfaceTookAreNoPressOfTheGame) {
    engine::SceneObject* canvas = engine::CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* button = engine::CreateObject("Button", &canvas->GetTransform());
    auto* rect = button->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 1}, {0, 1}); // top-left corner of the screen
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({200, 200});
    // There is no click handler on the button: an image on the canvas is enough to take the press.
    button->AddComponent<engine::Image>();
    listener->LevelLoaded();

    // (20, 20) lies in the 200 by 200 corner button. The press is kept from the game and leaves
    // the level armed, so the later press at (400, 800) can still start it.
    Touch(PointerPhase::Down, {20, 20});
    Touch(PointerPhase::Up, {400, 800}); // the release of a press the button kept
    EXPECT_TRUE(journal.names.empty());
    EXPECT_TRUE(listener->IsLevelLoaded());

    Touch(PointerPhase::Down, {400, 800});
    Touch(PointerPhase::Up, {20, 20}); // released over the button: still the game's release
    EXPECT_EQ(journal.names, (Strings{"LevelStart2", "ButtonDown", "ButtonUp"}));
}

TEST_F(InputListenerTest, TheTutorialAlternatesItsHintsUntilTheThirdRelease) {
    // The test depends on preferences that begin without a completed tutorial.
    ASSERT_EQ(Data::Preferences().GetInt("TutorialCompleted", 0), 0);
    listener->LevelLoaded();
    ASSERT_TRUE(listener->TutorialEnabled());
    // The loop variable hides the fixture's release object inside this loop; Hints() still reads
    // the member.
    for (int release = 1; release <= 3; ++release) {
        Touch(PointerPhase::Down);
        EXPECT_EQ(Hints(), (std::vector<bool>{false, true})) << "press " << release;
        Touch(PointerPhase::Up);
        // Releases 1 and 2 bring the hold hint back. The third hides both hints and stores the
        // completion.
        const bool done = release == 3;
        EXPECT_EQ(Hints(), (std::vector<bool>{!done, false})) << "release " << release;
        EXPECT_EQ(Data::Preferences().GetInt("TutorialCompleted", 0), done ? 1 : 0);
    }
    EXPECT_FALSE(listener->TutorialEnabled());

    // The stored completion keeps the tutorial off for later levels, so the tap leaves both hints
    // hidden.
    listener->LevelLoaded();
    EXPECT_FALSE(listener->TutorialEnabled());
    Tap();
    EXPECT_EQ(Hints(), (std::vector<bool>{false, false}));
}

TEST_F(InputListenerTest, TheTutorialCountsOverTheWholeRunAndStrayReleases) {
    listener->LevelLoaded();
    // Called directly, it still raises ButtonUp and counts as the first release. The two taps make
    // it 2 and 3, and the LevelLoaded between them does not reset the count.
    listener->ButtonUp(); // a release without a press
    EXPECT_EQ(journal.names, Strings{"ButtonUp"});
    Tap();
    listener->LevelLoaded(); // the next level goes on counting
    EXPECT_TRUE(listener->TutorialEnabled());
    Tap();
    EXPECT_EQ(listener->TutorialCounter(), 3);
    EXPECT_EQ(Data::Preferences().GetInt("TutorialCompleted", 0), 1);
}

TEST_F(InputListenerTest, ACompletedTutorialShowsNoHints) {
    Data::Preferences().SetInt("TutorialCompleted", 1);
    listener->LevelLoaded();
    Touch(PointerPhase::Down);
    // This is the fixture's starting state: with the tutorial completed the listener neither
    // switches the hints nor counts releases.
    EXPECT_EQ(Hints(), (std::vector<bool>{true, false}));
    Touch(PointerPhase::Up);
    EXPECT_EQ(Hints(), (std::vector<bool>{true, false}));
    EXPECT_EQ(listener->TutorialCounter(), 0);
}

TEST_F(InputListenerTest, ADisabledListenerHearsNothing) {
    // The tap made while the owner is inactive is lost, not kept for later, so the journal holds
    // the second tap alone.
    listener->Owner().SetActive(false);
    Tap();
    listener->Owner().SetActive(true);
    Tap();
    EXPECT_EQ(journal.names, (Strings{"ButtonDown", "ButtonUp"}));
}

} // namespace
} // namespace Kel::Bowline
