/*
 * Boots the real game for each test and drives its menu with finger taps and fixed 1/60 s frames.
 * The fixture's listeners all append to one journal, so tests compare the order of events as a
 * list of strings. SetUp plays until the first level is loaded and then empties the journal, so a
 * test sees just what it caused itself. The single tests check the starting display, which
 * graphics take the pointer, and the vibration button. The parameterised test leaves a level in
 * three ways and follows the tapped button through the closing and opening circle.
 */
#include "content/GameScenes.h"

#include "core/AssetManager.h"
#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/EventRunner.h"
#include "core/Listeners.h"
#include "core/MainManager.h"
#include "data/CurrencyManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/LevelInfoPanel.h"
#include "tests/content/FindIn.h"
#include "ui/CurrencyUI.h"
#include "ui/GamePanel.h"
#include "ui/LoadingPanel.h"
#include "ui/LooneyToonsScript.h"
#include "ui/MenuManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace content {
namespace {

using Kel::Managers::MainManager;
using Kel::Managers::MenuManager;
using Kel::Managers::Events::Callback;
using Testing::FindIn;
using Strings = std::vector<std::string>;

/// The real game, booted from its data files, with the first level loaded and waiting for the
/// first hold. The level-change events are written down in `journal` as they come.
class MenuContentTest : public ::testing::Test {
protected:
    // The managers are fetched after StartGame and before the first step, so the listeners are in
    // place when the level loads. A failed ASSERT here makes GoogleTest skip the test body, which
    // can therefore use `menu` unchecked.
    void SetUp() override {
        RegisterGameScenes(runtime.Scenes(), game);
        StartGame(runtime.Scenes());
        main = MainManager::Instance();
        menu = main->MenuManager();
        ASSERT_NE(menu, nullptr);
        Kel::Managers::Events::EventManager& bus = *main->EventManager();
        // Record writes the event's arguments into the journal, as in
        // "LoadSceneStart:BoolArgs(false)", while A writes a plain "LevelLoaded.A".
        bus.Register(EventTypes::LoadSceneStart, Callback::Of<&CoreTests::Listener::Record>(start));
        bus.Register(EventTypes::LevelFinish, Callback::Of<&CoreTests::Listener::Record>(finish));
        bus.Register(EventTypes::LevelRestart, Callback::Of<&CoreTests::Listener::Record>(restart));
        bus.Register(EventTypes::LevelLoaded, Callback::Of<&CoreTests::Listener::A>(loaded));
        bus.Register(EventTypes::LoadSceneFinish, Callback::Of<&CoreTests::Listener::A>(opened));
        bus.Register(EventTypes::ButtonDown, Callback::Of<&CoreTests::Listener::A>(pressed));
        // The whole journal must match, so an additional event or another order keeps this false
        // until the wait runs out.
        ASSERT_TRUE(RunUntil([&] {
            return journal == Strings{"LevelLoaded.A", "LoadSceneFinish.A"};
        }));
        journal.clear();
    }

    /// Steps 1/60 s frames until `done` holds; false when 5 seconds were not enough.
    bool RunUntil(const std::function<bool()>& done) {
        // The condition is tested before each step, so one that already holds costs no frame, and
        // once more after the last of the 300.
        for (int frame = 0; frame < 300; ++frame) {
            if (done())
                return true;
            runtime.Step(1.0f / 60.0f);
        }
        return done();
    }
    void Run(float seconds) {
        // Time is summed in floats, so rounding can add a frame: 0.25 s takes 15 or 16 steps.
        for (float time = 0; time < seconds; time += 1.0f / 60.0f)
            runtime.Step(1.0f / 60.0f);
    }
    /// A press and release of one finger at a window pixel.
    void Tap(engine::Vector2 at) {
        // Press and release go into separate frames, so the game sees the finger down for one
        // whole step.
        runtime.Pointer().Push({engine::PointerPhase::Down, at, 0});
        runtime.Step(1.0f / 60.0f);
        runtime.Pointer().Push({engine::PointerPhase::Up, at, 0});
        runtime.Step(1.0f / 60.0f);
    }
    // The object must have a RectTransform, as the result is not checked. The point is in the
    // pixels Tap expects.
    static engine::Vector2 CentreOf(const engine::SceneObject& object) {
        return object.GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }
    // Zero means the circle is closed; when fully open the width equals _ltTransitionWidth.
    float CircleWidth() const {
        return menu->loadingPanel->looneyToons->looneyToonsTransition->Width();
    }
    Kel::Managers::Menu::GamePanel& Panel() const { return *menu->GamePanel(); }

    // Declared before the runtime, so it is built first and destroyed last and covers the
    // runtime's whole life.
    engine::LogCapture log;
    engine::Runtime runtime;
    GameContent game = LoadGameContent();
    MainManager* main = nullptr;
    MenuManager* menu = nullptr;
    // Must stay above the listeners, whose initialisers take it.
    CoreTests::Journal journal;
    CoreTests::Listener start{journal, "LoadSceneStart"};
    CoreTests::Listener finish{journal, "LevelFinish"};
    CoreTests::Listener restart{journal, "LevelRestart"};
    CoreTests::Listener loaded{journal, "LevelLoaded"};
    CoreTests::Listener opened{journal, "LoadSceneFinish"};
    CoreTests::Listener pressed{journal, "ButtonDown"};
};

TEST_F(MenuContentTest, TheMenuStartsWithTheGameAndShowsTheFirstLevel) {
    EXPECT_TRUE(menu->isInitialized);
    EXPECT_EQ(Panel().levelText->String(), "1");
    EXPECT_EQ(Panel().nextLevelText->String(), "2");
    EXPECT_EQ(menu->LevelInfoPanel->chapterText->String(), "Chapter 1");
    EXPECT_TRUE(menu->tutorial->ActiveInHierarchy()) << "the level waits for the first hold";
    EXPECT_TRUE(Panel().tutorialPanels.at(1)->ActiveInHierarchy()) << "the hold tutorial";
    EXPECT_FALSE(Panel().restartButton->ActiveSelf()) << "shown once the level starts";
    EXPECT_EQ(Panel().vibImage->GetSprite(), main->AssetManager()->GetSprite("VibOn"));
    // An ASSERT, since the loop below would pass without checking anything if there were no
    // panels.
    ASSERT_EQ(Panel().currencyPanels.size(), main->CurrencyManager()->currencies.size());
    for (const auto& counter : Panel().currencyPanels) {
        ASSERT_TRUE(counter);
        EXPECT_EQ(counter->Owner().Parent(), &Panel().currencyParent->Owner());
    }
    EXPECT_FLOAT_EQ(CircleWidth(), menu->loadingPanel->looneyToons->_ltTransitionWidth);
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

TEST_F(MenuContentTest, OnlyTheButtonsOfTheHeadsUpDisplayTakeThePointer) {
    const auto graphics = menu->Owner().GetComponentsInChildren<engine::Graphic>(true);
    int buttons = 0;
    for (const engine::Graphic* graphic : graphics) {
        if (!graphic->RaycastTarget())
            continue;
        EXPECT_NE(graphic->Owner().GetComponent<engine::Button>(), nullptr)
            << graphic->Owner().Name() << " would swallow the hold";
        ++buttons;
    }
    // The expected number follows the upgrade data: with 4 entries it would be 3 + 2 * 4 + 1 = 12.
    EXPECT_EQ(buttons, 3 + 2 * static_cast<int>(game.upgrades.entries.size()) + 1)
        << "restart, vibration, settings, the upgrades with their free offers and the coin offer";
    for (const engine::Graphic* graphic :
         menu->loadingPanel->Owner().GetComponentsInChildren<engine::Graphic>(true))
        EXPECT_FALSE(graphic->RaycastTarget()) << graphic->Owner().Name();

    // A press on the level reaches the hold input, and it starts the level.
    Tap({270, 600});
    EXPECT_EQ(journal, Strings{"ButtonDown.A"});
    // Both states are the reverse of those at the start, so the tap did start the level and not
    // just reach the input.
    EXPECT_TRUE(Panel().restartButton->ActiveInHierarchy());
    EXPECT_FALSE(menu->tutorial->ActiveInHierarchy());
}

TEST_F(MenuContentTest, TheVibrationButtonSwitchesItsIcon) {
    engine::SceneObject* button = FindIn(Panel().Owner(), "Vibration");
    ASSERT_NE(button, nullptr);
    // The icon is VibOn after booting, so one tap must turn it to VibOff.
    Tap(CentreOf(*button));
    EXPECT_EQ(Panel().vibImage->GetSprite(), main->AssetManager()->GetSprite("VibOff"));
    EXPECT_TRUE(journal.empty()) << "the button kept its press from the game";
}

// One way of leaving a level: how it ends, which button is tapped, and the events and level number
// that must follow.
struct LevelChange {
    const char* name;
    // Ends the level (or not) and names the button of the panel that is then up.
    const char* button;
    void (*end)();
    // First journal entry after the tap; its argument is true for the next level and false for
    // playing the same one again.
    const char* request;
    // The event that must come once the circle has closed.
    const char* closedEvent;
    const char* levelShown;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LevelChange.
void PrintTo(const LevelChange& param, std::ostream* out) {
    *out << param.name;
}

class MenuLevelChangeTest : public MenuContentTest,
                            public ::testing::WithParamInterface<LevelChange> {};

TEST_P(MenuLevelChangeTest, TheButtonChangesTheLevelBehindTheCircle) {
    const LevelChange& change = GetParam();
    Tap({270, 600}); // the level starts
    // Drops the ButtonDown of the starting tap, so the journal sizes below count from the button's
    // request.
    journal.clear();
    change.end();
    Run(2.0f); // past the end panel's delay and fade
    // Searches the game, success and fail panels in turn and keeps the first match that is active,
    // interactable and fully opaque. A button of that name in a hidden or still fading panel is
    // passed over.
    engine::SceneObject* button = nullptr;
    for (const engine::SceneObject* root :
         {&Panel().Owner(), &menu->SuccessPanel()->Owner(), &menu->FailPanel()->Owner()})
        if (!button)
            if (engine::SceneObject* found = FindIn(*root, change.button);
                found && found->ActiveInHierarchy() &&
                engine::CanvasGroup::EffectiveInteractable(*found) &&
                engine::CanvasGroup::EffectiveAlpha(*found) == 1.0f)
                button = found;
    ASSERT_NE(button, nullptr) << change.button << " is not up";

    const float open = CircleWidth();
    Tap(CentreOf(*button));
    // The request alone is in the journal: the level has not changed yet, and no ButtonDown
    // reached the game.
    EXPECT_EQ(journal, Strings{change.request});
    // A quarter second later the circle must be partly closed, which shows that it shrinks
    // gradually.
    Run(0.25f);
    EXPECT_GT(CircleWidth(), 0.0f);
    EXPECT_LT(CircleWidth(), open);
    // RunUntil returns before stepping again, so the width checked below belongs to the frame in
    // which the event arrived.
    ASSERT_TRUE(RunUntil([&] { return journal.size() == 2; }));
    EXPECT_EQ(journal.back(), change.closedEvent);
    EXPECT_EQ(CircleWidth(), 0.0f) << "closed when the level changes";

    ASSERT_TRUE(RunUntil([&] { return journal.size() == 4; }));
    EXPECT_EQ(journal,
              (Strings{change.request, change.closedEvent, "LevelLoaded.A", "LoadSceneFinish.A"}));
    EXPECT_EQ(Panel().levelText->String(), change.levelShown);
    // Gives the circle time to open again to the width measured before the tap.
    Run(0.6f);
    EXPECT_FLOAT_EQ(CircleWidth(), open);
    EXPECT_EQ(engine::CanvasGroup::EffectiveAlpha(Panel().Owner()), 1.0f);
    EXPECT_TRUE(menu->tutorial->ActiveInHierarchy()) << "the next level waits for its hold";
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

// Only NextLevel asks with true and arrives at level 2; the other two show level 1 again. The
// lambdas capture nothing, which lets them convert to plain function pointers. Tests are named
// after `name`, because GoogleTest does not accept the spaces of a label such as "TRY AGAIN".
INSTANTIATE_TEST_SUITE_P(
    Buttons, MenuLevelChangeTest,
    ::testing::Values(LevelChange{"Restart", "Restart", [] {}, "LoadSceneStart:BoolArgs(false)",
                                  "LevelRestart:none", "1"},
                      LevelChange{"TryAgain", "TRY AGAIN",
                                  [] { Kel::Managers::Events::EventRunner::LevelFail(); },
                                  "LoadSceneStart:BoolArgs(false)", "LevelRestart:none", "1"},
                      LevelChange{"NextLevel", "NEXT LEVEL",
                                  [] { Kel::Managers::Events::EventRunner::LevelSuccess(); },
                                  "LoadSceneStart:BoolArgs(true)", "LevelFinish:none", "2"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace content
