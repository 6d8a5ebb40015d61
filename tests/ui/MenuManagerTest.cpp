/*
 * Plays the menu through the life of a level by raising bus events or calling button handlers,
 * running frames of 0.02 s, and then reading panel opacity, texts, icons, counters and the event
 * journal. The menu must be started before it reacts to events; MenuTest does this in its
 * constructor, while tests that change the setup first build the fixture and start it themselves.
 * Restart and start presses count only after LevelLoaded, so tests that press them raise it
 * beforehand. Delays and fades are checked shortly before and shortly after their due time, which
 * leaves room for the frame in which a step takes effect.
 */
#include "MenuFixture.h"

#include "core/ManagerScene.h"

#include "core/BoolArgs.h"
#include "core/EventRunner.h"
#include "core/Preferences.h"
#include "engine/core/Log.h"
#include "ui/CurrencyUI.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Kel::Managers::ControllerType;
using Kel::Managers::Events::BoolArgs;
using Kel::Managers::Events::EventRunner;
using Kel::Managers::Menu::CurrencyUI;
using Kel::Managers::Menu::PanelManager;
using Kel::Testing::MenuFixture;
using Strings = std::vector<std::string>;

class MenuTest : public ::testing::Test {
protected:
    MenuTest() { menu.Start(); }

    // Declared before the menu, so messages logged while the menu is built and started are
    // captured too.
    engine::LogCapture log;
    MenuFixture menu;
};

// --- The end of a level ----------------------------------------------------------------------

struct LevelEnd {
    // The two events are raised one after the other in the same frame; `won` is the outcome that
    // the first of them decides.
    const char* name;
    EventTypes first;
    EventTypes second;
    bool won;
};

// GoogleTest finds this overload through the parameter's type and prints the name in its messages
// instead of the raw bytes.
void PrintTo(const LevelEnd& param, std::ostream* out) {
    *out << param.name;
}

class LevelEndTest : public MenuTest, public ::testing::WithParamInterface<LevelEnd> {};

TEST_P(LevelEndTest, TheFirstOfWinAndFailShowsItsPanelAfterItsDelay) {
    const LevelEnd& end = GetParam();
    menu.Raise(EventTypes::LevelLoaded);
    menu.Raise(EventTypes::LevelStart);
    menu.Run(MenuFixture::FadeTime + 0.1f); // the game panel is shown
    ASSERT_TRUE(menu.restartButton->ActiveSelf());

    menu.Raise(end.first);
    menu.Raise(end.second);
    // Both ends are logged, although only the first sets a flag: a success that follows a fail
    // leaves youWin false.
    EXPECT_TRUE(log.Contains("Success", engine::LogLevel::Info));
    EXPECT_TRUE(log.Contains("Fail", engine::LogLevel::Info));
    EXPECT_EQ(menu.menu->youWin, end.won);
    EXPECT_EQ(menu.menu->gameOver, !end.won);
    EXPECT_FALSE(menu.restartButton->ActiveSelf());

    // The cast gives both branches of the conditional the type PanelManager, which lets win and
    // fail panels be handled alike below.
    const PanelManager& shown = end.won ? static_cast<PanelManager&>(*menu.win) : *menu.fail;
    const PanelManager& other = end.won ? static_cast<PanelManager&>(*menu.fail) : *menu.win;
    const float delay = end.won ? MenuFixture::SuccessDelay : MenuFixture::FailDelay;
    // For a fail this runs 1.4 s of the 1.5 s delay, and the next 0.14 s end at 1.54 s, two frames
    // past it. That is early enough in the 0.2 s fade to catch both panels between hidden and
    // shown.
    menu.Run(delay - 0.1f);
    EXPECT_EQ(MenuFixture::Alpha(shown), 0.0f) << "too early";
    EXPECT_EQ(MenuFixture::Alpha(*menu.game), 1.0f);
    menu.Run(0.14f);
    EXPECT_GT(MenuFixture::Alpha(shown), 0.0f) << "the panel starts fading in at its delay";
    EXPECT_LT(MenuFixture::Alpha(*menu.game), 1.0f);
    menu.Run(MenuFixture::FadeTime);
    EXPECT_EQ(MenuFixture::Alpha(shown), 1.0f);
    EXPECT_EQ(MenuFixture::Alpha(*menu.game), 0.0f);
    EXPECT_EQ(MenuFixture::Alpha(other), 0.0f) << "the later end of the same level shows nothing";

    // The next level's start clears the flags: its own end counts again.
    menu.Raise(EventTypes::LevelStart);
    EXPECT_FALSE(menu.menu->youWin || menu.menu->gameOver);
    // The event ignored in the last level now comes first and decides. After FailThenSuccess this
    // is LevelSuccess, so youWin becomes true; after SuccessThenFail it is LevelFail, and youWin
    // stays false.
    menu.Raise(end.second);
    EXPECT_EQ(menu.menu->youWin, end.second == EventTypes::LevelSuccess);
}

// The names returned here become part of the test names, where GoogleTest allows no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Ends, LevelEndTest,
                         ::testing::Values(LevelEnd{"FailThenSuccess", EventTypes::LevelFail,
                                                    EventTypes::LevelSuccess, false},
                                           LevelEnd{"SuccessThenFail", EventTypes::LevelSuccess,
                                                    EventTypes::LevelFail, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A level change does not cancel the delayed call that a fail has scheduled. The 1.8 s run covers
// the 1.5 s delay and the 0.2 s fade, and the fail panel ends up fully shown in spite of the
// restart.
TEST_F(MenuTest, ALateEndPanelCallStillSwapsThePanelsAfterALevelChange) {
    menu.Raise(EventTypes::LevelFail);
    menu.Raise(EventTypes::LevelRestart);
    menu.Run(MenuFixture::FailDelay + MenuFixture::FadeTime + 0.1f);
    EXPECT_EQ(MenuFixture::Alpha(*menu.fail), 1.0f);
}

// --- Fades -----------------------------------------------------------------------------------

TEST_F(MenuTest, AFadeStartsFromTheCurrentOpacityAndTakesInputOnlyWhenFullyShown) {
    engine::CanvasGroup& group = *menu.fail->canvasGroup;
    // Set by hand, since the panel is built hidden. A fade that began at zero, or jumped to full,
    // would miss the range checked after one frame.
    group.SetAlpha(0.4f);
    menu.fail->Appear(nullptr);
    menu.Run(0.02f);
    EXPECT_GT(group.Alpha(), 0.4f);
    EXPECT_LT(group.Alpha(), 0.8f);
    EXPECT_FALSE(group.Interactable());
    EXPECT_FALSE(group.BlocksRaycasts());

    // Turning round mid-fade goes down from where it is, still not taking input.
    const float reached = group.Alpha();
    menu.fail->Disappear();
    menu.Run(0.02f);
    EXPECT_LT(group.Alpha(), reached);
    EXPECT_GT(group.Alpha(), 0.0f);
    menu.fail->Appear(nullptr);
    menu.Run(MenuFixture::FadeTime);
    EXPECT_EQ(group.Alpha(), 1.0f);
    EXPECT_TRUE(group.Interactable());
    EXPECT_TRUE(group.BlocksRaycasts());

    // Fading out, it keeps taking input until it is gone.
    menu.fail->Disappear();
    // Half of the 0.2 s fade: the panel is visibly going but still takes input. Hiding switches
    // input off at the end, just as showing switches it on only at the end.
    menu.Run(0.1f);
    EXPECT_GT(group.Alpha(), 0.0f);
    EXPECT_TRUE(group.Interactable());
    menu.Run(MenuFixture::FadeTime);
    EXPECT_EQ(group.Alpha(), 0.0f);
    EXPECT_FALSE(group.Interactable());
    EXPECT_FALSE(group.BlocksRaycasts());
}

TEST_F(MenuTest, AFadeFollowsGameTime) {
    menu.harness.runtime.GetTime().SetTimeScale(0);
    menu.win->Appear(nullptr);
    // Fifty frames run, but at scale zero none of them adds game time, so the fade stays at its
    // start until the scale is back at one.
    menu.Run(1.0f);
    EXPECT_EQ(MenuFixture::Alpha(*menu.win), 0.0f);
    menu.harness.runtime.GetTime().SetTimeScale(1);
    menu.Run(MenuFixture::FadeTime);
    EXPECT_EQ(MenuFixture::Alpha(*menu.win), 1.0f);
}

TEST_F(MenuTest, APanelThatFadesInRealTimeFinishesWhileTheClockStandsStill) {
    menu.harness.runtime.GetTime().SetTimeScale(0);
    // Set before Appear, so that the whole fade runs on real time. With the scale at zero, a fade
    // on game time would not move at all.
    menu.win->fadeInRealTime = true;
    menu.win->Appear(nullptr);
    // A frame more: the panel takes input on the frame after it reached full opacity.
    menu.Run(MenuFixture::FadeTime + 0.02f);
    EXPECT_EQ(MenuFixture::Alpha(*menu.win), 1.0f);
    EXPECT_TRUE(menu.win->canvasGroup->Interactable());
    menu.win->Disappear();
    menu.Run(MenuFixture::FadeTime + 0.02f);
    EXPECT_EQ(MenuFixture::Alpha(*menu.win), 0.0f);
    EXPECT_FALSE(menu.win->canvasGroup->BlocksRaycasts());
}

TEST_F(MenuTest, TheGamePanelFadesInWhenTheMenuStarts) {
    // Nothing is raised here: the fade comes from the start in the fixture's constructor. The run
    // gives it 12 frames, two more than its 0.2 s take.
    menu.Run(MenuFixture::FadeTime + 0.04f);
    EXPECT_EQ(MenuFixture::Alpha(*menu.game), 1.0f);
    EXPECT_TRUE(menu.game->canvasGroup->Interactable());
}

// --- Level change ----------------------------------------------------------------------------

struct LevelChange {
    // `press` calls a panel's button handler directly, so it works whether or not that panel is
    // shown. `closedEvent` is the event expected once the circle has shut.
    const char* name;
    void (*press)(MenuFixture&);
    const char* closedEvent;
};

void PrintTo(const LevelChange& param, std::ostream* out) {
    *out << param.name;
}

class LevelChangeTest : public MenuTest, public ::testing::WithParamInterface<LevelChange> {};

TEST_P(LevelChangeTest, AButtonClosesTheCircleWhichChangesTheLevelThenTheGamePanelReturns) {
    // Ends the wait that holds back the game panel's restart button; without it that press would
    // do nothing.
    menu.Raise(EventTypes::LevelLoaded);
    menu.Raise(EventTypes::LevelStart);
    menu.Raise(EventTypes::LevelFail); // an end panel is up, the game panel faded out
    menu.Run(MenuFixture::FailDelay + MenuFixture::FadeTime + 0.1f);
    menu.journal.clear();

    GetParam().press(menu);
    menu.Run(MenuFixture::CircleTime - 0.1f);
    EXPECT_GT(menu.circle->Width(), 0.0f);
    // Pressing announces the load at once, with true for the next level and false for a restart.
    // The event that changes the level must not be there yet, as the circle has run only 0.4 s of
    // its 0.5 s.
    EXPECT_EQ(menu.journal,
              Strings{std::string("LoadSceneStart:BoolArgs(") +
                      (GetParam().closedEvent == std::string("LevelFinish") ? "true" : "false") +
                      ")"});
    menu.Run(0.14f);
    EXPECT_EQ(menu.circle->Width(), 0.0f);
    ASSERT_EQ(menu.journal.size(), 2u);
    // The closing event carries no arguments, which the journal writes as ":none". It comes from
    // the circle, so it cannot precede the end of the animation.
    EXPECT_EQ(menu.journal[1], std::string(GetParam().closedEvent) + ":none");
    EXPECT_TRUE(menu.game->restartCooldown);

    // Half a second later, behind the closed circle, the game panel is back.
    menu.Run(0.4f);
    // Counted from the press, the circle shuts at 0.5 s and the game panel starts to return at 1.0
    // s. This check is at 0.94 s and still finds it hidden; the next is at 1.24 s, after the fade
    // that ends at 1.2 s.
    EXPECT_EQ(MenuFixture::Alpha(*menu.game), 0.0f);
    menu.Run(0.1f + MenuFixture::FadeTime);
    EXPECT_EQ(MenuFixture::Alpha(*menu.game), 1.0f);
    EXPECT_EQ(MenuFixture::Alpha(*menu.fail), 0.0f);
    EXPECT_EQ(MenuFixture::Alpha(*menu.win), 0.0f);
    EXPECT_TRUE(menu.tutorial->ActiveSelf());

    // The circle stays shut until the load is reported as finished, and only then opens to its
    // full width.
    menu.Raise(EventTypes::LoadSceneFinish);
    menu.Run(MenuFixture::CircleTime + 0.04f);
    EXPECT_FLOAT_EQ(menu.circle->Width(), MenuFixture::OpenWidth);
    EXPECT_EQ(menu.journal.size(), 2u) << "opening raises nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, LevelChangeTest,
    ::testing::Values(
        LevelChange{"NextLevel", [](MenuFixture& m) { m.win->HandleNextLevel(); }, "LevelFinish"},
        LevelChange{"FailPanelRestart", [](MenuFixture& m) { m.fail->HandleRestartButton(); },
                    "LevelRestart"},
        LevelChange{"GamePanelRestart", [](MenuFixture& m) { m.game->HandleRestartButton(); },
                    "LevelRestart"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, TheStartAndRestartButtonsWaitFromTheEndOfALevelUntilTheNextHasLoaded) {
    // Clears the journal first, so each result holds only what these two presses raised. No frame
    // runs in this test, so the circle that a restart sets off never shuts and adds no event of
    // its own.
    const auto pressBoth = [this] {
        menu.journal.clear();
        menu.game->HandleRestartButton();
        menu.game->HandleStartPlaying();
        return menu.journal;
    };
    EXPECT_EQ(pressBoth(), Strings{}) << "before the first level has loaded";
    menu.Raise(EventTypes::LevelLoaded);
    EXPECT_EQ(pressBoth(), (Strings{"LoadSceneStart:BoolArgs(false)", "LevelStart:IntArgs(0)"}));
    // Either way of leaving a level blocks both buttons again, and only the next LevelLoaded
    // releases them.
    for (EventTypes change : {EventTypes::LevelFinish, EventTypes::LevelRestart}) {
        menu.Raise(change);
        EXPECT_EQ(pressBoth(), Strings{}) << EventTypeName(change);
        menu.Raise(EventTypes::LevelLoaded);
        EXPECT_EQ(pressBoth().size(), 2u) << EventTypeName(change);
    }
}

// --- Texts, hints and icons ------------------------------------------------------------------

TEST_F(MenuTest, TheLevelTextsShowTheStoredLevelPlusOneAndTwo) {
    // A negative number means that nothing is stored, and the texts then read as for level 0. That
    // case must come first, because the later ones leave a stored level behind. The last is the
    // largest 32-bit integer: the texts go on to 2147483648 and 2147483649 instead of wrapping to
    // negative numbers.
    const struct {
        int stored;
        const char* level;
        const char* next;
    } cases[] = {{-1, "1", "2"}, {4, "5", "6"}, {2147483647, "2147483648", "2147483649"}};
    for (const auto& c : cases) {
        if (c.stored >= 0)
            Kel::Data::Preferences().SetInt("Level", c.stored);
        menu.Raise(EventTypes::LevelLoaded);
        EXPECT_EQ(menu.game->levelText->String(), c.level) << c.stored;
        EXPECT_EQ(menu.game->nextLevelText->String(), c.next) << c.stored;
    }
}

// A type of this file, so that the parameter prints as its controller's name.
struct Controller {
    ControllerType type;
};

void PrintTo(Controller controller, std::ostream* out) {
    // Indexed by the numeric value of the controller type, so the order has to match the enum. The
    // names also end up in the test names.
    constexpr const char* Names[] = {"None",  "Tap",    "HoldDown",
                                     "Swipe", "Swerve", "HorizontalSwerve"};
    *out << Names[static_cast<int>(controller.type)];
}

// Not derived from MenuTest, because the controller type has to be in the settings before the menu
// starts.
class TutorialTest : public ::testing::TestWithParam<Controller> {
protected:
    TutorialTest() : menu(GetParam().type) { menu.Start(); }

    // Which tutorial panels are shown, and the hint.
    std::vector<bool> Shown() const {
        // One entry per tutorial panel in order, with the hint as the last one, in the same layout
        // as Expected builds.
        std::vector<bool> shown;
        for (const engine::SceneObject* panel : menu.tutorialPanels)
            shown.push_back(panel->ActiveSelf());
        shown.push_back(menu.tutorial->ActiveSelf());
        return shown;
    }
    std::vector<bool> Expected(bool panel, bool hint) const {
        std::vector<bool> shown(menu.tutorialPanels.size() + 1, false);
        // Types count from 1 and panels from 0, so HoldDown, which is 2, expects the panel at
        // index 1. None is 0: it has no panel, and the hint is not expected for it either.
        const int type = static_cast<int>(GetParam().type);
        if (type > 0)
            shown[static_cast<std::size_t>(type - 1)] = panel;
        shown.back() = hint && type > 0;
        return shown;
    }

    engine::LogCapture log;
    MenuFixture menu;
};

TEST_P(TutorialTest, TheControllersPanelAndTheHintShowUntilTheLevelStarts) {
    // Starting the menu shows the panel alone; the hint waits for the first LevelLoaded.
    EXPECT_EQ(Shown(), Expected(true, false)) << "started";
    menu.Raise(EventTypes::LevelLoaded);
    EXPECT_EQ(Shown(), Expected(true, true)) << "loaded";
    menu.Raise(EventTypes::LevelStart);
    EXPECT_EQ(Shown(), Expected(false, false)) << "playing";

    // After a level change the panel is back at once and the hint half a second later.
    menu.Raise(EventTypes::LevelFinish);
    EXPECT_EQ(Shown(), Expected(true, false)) << "changing";
    // The hint is due 0.5 s after the change. This check comes at 0.4 s and the next one at 0.6 s.
    menu.Run(0.4f);
    EXPECT_EQ(Shown(), Expected(true, false)) << "changing";
    menu.Run(0.2f);
    EXPECT_EQ(Shown(), Expected(true, true)) << "changed";
    menu.Raise(EventTypes::LevelLoaded);
    menu.Raise(EventTypes::LevelStart);
    EXPECT_EQ(Shown(), Expected(false, false)) << "playing again";
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Controllers, TutorialTest,
                         ::testing::Values(Controller{ControllerType::None},
                                           Controller{ControllerType::Tap},
                                           Controller{ControllerType::HoldDown},
                                           Controller{ControllerType::HorizontalSwerve}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST(MenuStartTest, TheVibrationIconShowsTheStoredStateAndTheButtonSwitchesIt) {
    MenuFixture menu;
    // Stored after the fixture is built but before the start, because the settings manager
    // announces the saved state while it starts.
    Kel::Data::Preferences().SetInt("VibrationState", 0);
    menu.Start();
    engine::Image& icon = *menu.game->vibImage;
    EXPECT_EQ(icon.GetSprite(), menu.vibOff);
    menu.game->HandleVibChangeButton();
    EXPECT_EQ(icon.GetSprite(), menu.vibOn);
    EXPECT_EQ(Kel::Data::Preferences().GetInt("VibrationState", -1), 1);
    menu.game->HandleVibChangeButton();
    EXPECT_EQ(icon.GetSprite(), menu.vibOff);
    // A change that does not come from the button reaches the icon as well.
    EventRunner::ChangeVibMode(true);
    EXPECT_EQ(icon.GetSprite(), menu.vibOn);
}

// --- Currency counters -----------------------------------------------------------------------

TEST_F(MenuTest, OneCounterPerCurrencyUnderTheParentAndEachChangeReachesOnlyItsOwn) {
    // A reference to the panel's own list, so the checks below see the counters as they are at
    // that moment.
    const auto& counters = menu.game->currencyPanels;
    ASSERT_EQ(counters.size(), 3u);
    for (std::size_t i = 0; i < counters.size(); ++i) {
        ASSERT_TRUE(counters[i]);
        EXPECT_EQ(counters[i]->Owner().Parent(), menu.currencyParent) << i;
        EXPECT_EQ(counters[i]->currencySign, menu.currencies->currencies[i].currencySign) << i;
        EXPECT_EQ(counters[i]->currencyAmount, 10 * static_cast<int>(i + 1)) << i;
    }
    const auto shown = [&] {
        return std::vector<int>{counters[0]->currencyAmount, counters[1]->currencyAmount,
                                counters[2]->currencyAmount};
    };

    // With false as the last argument the counter shows the new amount at once: 30 + 5 = 35. With
    // true it counts up over the following frames and reaches 35 + 100 = 135 within the 0.6 s run.
    EventRunner::EarnCurrency(2, 5, false);
    EXPECT_EQ(shown(), (std::vector<int>{10, 20, 35}));
    EventRunner::EarnCurrency(2, 100, true);
    EXPECT_EQ(shown(), (std::vector<int>{10, 20, 35})) << "counting starts on the next frame";
    menu.Run(0.6f);
    EXPECT_EQ(shown(), (std::vector<int>{10, 20, 135}));
    // Spending all 20 is allowed and leaves the counter at exactly zero.
    EXPECT_TRUE(EventRunner::SpendCurrency(1, 20, false));
    EXPECT_EQ(shown(), (std::vector<int>{10, 0, 135}));

    // A counter that fell behind (set by hand here) shows the amount again at the next level.
    counters[0]->SetCurrency(999);
    menu.Raise(EventTypes::LevelLoaded);
    EXPECT_EQ(shown(), (std::vector<int>{10, 0, 135}));
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

TEST_F(MenuTest, AChangeOfACurrencyWithoutACounterShowsNothing) {
    // Removes the counter of the third currency. Its amount still grows from 30 to 35, and the
    // neighbouring counter keeps its 20.
    menu.game->currencyPanels.pop_back();
    EventRunner::EarnCurrency(2, 5, false);
    EXPECT_EQ(menu.currencies->currencies[2].currencyAmount, 35);
    EXPECT_EQ(menu.game->currencyPanels[1]->currencyAmount, 20);
}

// --- Start-up --------------------------------------------------------------------------------

TEST(MenuStartTest, AMenuWithoutItsPanelsIsNotStarted) {
    engine::LogCapture log;
    MenuFixture menu;
    // Cleared before the start, so Initialize finds a panel missing. It logs which one and stops
    // before registering anything, which the empty callback list shows.
    menu.menu->loadingPanel = nullptr;
    menu.Start();
    EXPECT_TRUE(log.Contains("loading panel", engine::LogLevel::Error));
    EXPECT_FALSE(menu.menu->isInitialized);
    EXPECT_TRUE(menu.Bus().Callbacks(EventTypes::LevelLoaded).empty());
}

TEST(MenuStartTest, InitializeRunsOnce) {
    MenuFixture menu;
    menu.Start();
    // A copy, not a reference; otherwise the list would be compared with itself after the second
    // call. Running the start-up twice would also give six counters instead of three.
    const auto callbacks = menu.Bus().Callbacks(EventTypes::LevelLoaded);
    menu.menu->Initialize();
    EXPECT_EQ(menu.Bus().Callbacks(EventTypes::LevelLoaded), callbacks);
    EXPECT_EQ(menu.game->currencyPanels.size(), 3u);
}

TEST(MenuStartTest, WithoutTheCounterTemplateTheMenuStillStarts) {
    engine::LogCapture log;
    MenuFixture menu;
    menu.assets->templateData.clear();
    // The fixture has already filed the template once, so the assets are initialized again to take
    // over the emptied list.
    menu.assets->Initialize();
    menu.Start();
    EXPECT_TRUE(log.Contains("\"CurrencyUI\"", engine::LogLevel::Error));
    EXPECT_TRUE(menu.game->currencyPanels.empty());
    EXPECT_TRUE(menu.menu->isInitialized);
    // With no counters at all, earning must still reach the currency itself: 10 + 5 = 15.
    EventRunner::EarnCurrency(0, 5, false);
    EXPECT_EQ(menu.currencies->currencies[0].currencyAmount, 15);
}

TEST(MenuStartTest, TheMainManagerFindsTheMenuAndStartsItBetweenTheCurrenciesAndTheSettings) {
    engine::LogCapture log;
    engine::Runtime runtime;
    CoreTests::ManagerScene managers{runtime};
    Kel::Testing::MenuAssets menuAssets;
    // Added before the manager scene loads, so that the icons and the counter template are there
    // when the main manager starts the menu.
    menuAssets.AddTo(*managers.assets);
    Kel::Testing::MenuObjects objects;
    runtime.Scenes().Register("scenes/Menu.scene", [&](engine::Scene&) { objects.Build(); });
    runtime.Scenes().Load("Menu");
    // Loaded additively on top of the menu scene, which therefore stays in place for the main
    // manager to find.
    Kel::Managers::MainManager* main = managers.Load(engine::LoadMode::Additive);

    ASSERT_EQ(main->MenuManager(), objects.menu);
    EXPECT_TRUE(objects.menu->isInitialized);
    EXPECT_EQ(objects.game->vibImage->GetSprite(), menuAssets.vibOn)
        << "the settings manager's start-up reached the game panel";

    using Kel::Managers::Events::Callback;
    Kel::Managers::Events::EventManager& bus = *main->EventManager();
    for (EventTypes type : {EventTypes::LevelFinish, EventTypes::LevelRestart}) {
        const auto& callbacks = bus.Callbacks(type);
        // The position of a callback shows when its owner registered during start-up: the bus
        // first, then the game panel, the menu and the pools. The fifth entry is only counted, not
        // identified.
        ASSERT_EQ(callbacks.size(), 5u) << EventTypeName(type);
        EXPECT_EQ(callbacks[0],
                  Callback::Of<&Kel::Managers::Events::EventManager::AutoUnregister>(bus));
        EXPECT_EQ(callbacks[1],
                  Callback::Of<&Kel::Managers::Menu::GamePanel::LevelRestart>(*objects.game));
        // The menu has a separate handler for each of the two events, while the game panel uses
        // the same one for both.
        EXPECT_EQ(callbacks[2],
                  type == EventTypes::LevelFinish
                      ? Callback::Of<&Kel::Managers::MenuManager::LevelFinish>(*objects.menu)
                      : Callback::Of<&Kel::Managers::MenuManager::LevelRestart>(*objects.menu));
        EXPECT_EQ(callbacks[3],
                  Callback::Of<&Kel::Managers::PoolingManager::ResetPool>(*managers.pools));
    }
    EXPECT_EQ(bus.Callbacks(EventTypes::LoadSceneStart),
              (std::vector<Callback>{
                  Callback::Of<&Kel::Managers::MenuManager::LoadingStart>(*objects.menu)}));
    managers.Run(3);
    EXPECT_EQ(managers.loaderLoads, 1);
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

} // namespace
