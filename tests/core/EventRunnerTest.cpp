/*
 * Checks the static raising operations against a bus with one recording listener for each event
 * type and another on the stationary channel. All of them write to one journal, so a wrong event,
 * an additional event or a wrong record shows up in a single comparison. The fixture gets the bus
 * by loading the manager scene, while the operations take no bus and find it themselves. The last
 * test works without the fixture, because it needs a start-up that ends before a bus exists.
 */
#include "Listeners.h"
#include "ManagerScene.h"

#include "core/EventManager.h"
#include "core/EventRunner.h"
#include "core/Preferences.h"
#include "core/Vector3Args.h"
#include "engine/core/Log.h"

#include <functional>
#include <gtest/gtest.h>

namespace CoreTests {
namespace {

using Kel::Managers::Events::Callback;
using Kel::Managers::Events::EventManager;
using Kel::Managers::Events::EventRunner;
using Kel::Managers::Events::Vector3Args;

/// A main manager whose start-up ends right after the bus is made, so that only the test's
/// callbacks listen.
class EventRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before Load, which runs the start-up that this flag cuts short.
        managers.withSettingsManager = false;
        bus = managers.Load()->EventManager();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // null bus.
        ASSERT_NE(bus, nullptr);
        for (int value = 0; value < EventTypeCount; ++value) {
            const auto type = static_cast<EventTypes>(value);
            listeners.push_back(
                std::make_unique<Listener>(journal, std::string(EventTypeName(type))));
            // Comes after the bus's own removal in the two level-change lists. It is a standing
            // registration, so the listener still records after a level change.
            bus->Register(type, Callback::Of<&Listener::Record>(*listeners.back()));
        }
        stationary = std::make_unique<Listener>(journal, "stationary channel");
        bus->RegisterOnStationary(Callback::Of<&Listener::Record>(*stationary));
    }

    engine::LogCapture log;
    // Declared before the manager scene, which is built from it, and therefore destroyed after it.
    engine::Runtime runtime;
    ManagerScene managers{runtime};
    EventManager* bus = nullptr;
    Journal journal;
    std::vector<std::unique_ptr<Listener>> listeners;
    std::unique_ptr<Listener> stationary;
};

TEST_F(EventRunnerTest, EachOperationRaisesItsEventWithItsRecord) {
    const Vector3Args hold(1, 2, 3);
    // The lambdas give operations with different parameters one common type. The expected line is
    // the name of the listener reached, a colon and the record it received; LevelStart expects 0
    // because this test stores no level.
    struct Case {
        const char* operation;
        std::function<void()> raise;
        std::string received;
    } cases[] = {
        {"LevelStart", [] { EventRunner::LevelStart(); }, "LevelStart:IntArgs(0)"},
        {"LevelFail", [] { EventRunner::LevelFail(); }, "LevelFail:none"},
        {"LevelSuccess", [] { EventRunner::LevelSuccess(); }, "LevelSuccess:none"},
        {"LevelStart2", [] { EventRunner::LevelStart2(); }, "LevelStart2:none"},
        {"ButtonDown", [] { EventRunner::ButtonDown(); }, "ButtonDown:none"},
        {"ButtonUp", [] { EventRunner::ButtonUp(); }, "ButtonUp:none"},
        {"ChangeVibMode on", [] { EventRunner::ChangeVibMode(true); },
         "VibrationChange:BoolArgs(true)"},
        {"ChangeVibMode off", [] { EventRunner::ChangeVibMode(false); },
         "VibrationChange:BoolArgs(false)"},
        {"EarnCurrency", [] { EventRunner::EarnCurrency(1, 25, true); },
         "CurrencyEarned:CurrencyArgs(1,25,true)"},
        {"LoadSceneStart next", [] { EventRunner::LoadSceneStart(true); },
         "LoadSceneStart:BoolArgs(true)"},
        {"LoadSceneStart restart", [] { EventRunner::LoadSceneStart(false); },
         "LoadSceneStart:BoolArgs(false)"},
        {"LoadSceneFinish", [] { EventRunner::LoadSceneFinish(); }, "LoadSceneFinish:none"},
        {"HoldStart", [&] { EventRunner::HoldStart(hold); }, "OnHoldStart:Vector3Args(1,2,3)"},
        {"HoldFinish", [&] { EventRunner::HoldFinish(hold); }, "OnHoldFinish:Vector3Args(1,2,3)"},
        {"Stationary", [&] { EventRunner::Stationary(hold); },
         "stationary channel:Vector3Args(1,2,3)"},
    };
    for (const Case& c : cases) {
        // The journal would otherwise keep the lines of earlier cases, and the comparison covers
        // its whole content.
        journal.clear();
        c.raise();
        EXPECT_EQ(journal, Journal{c.received}) << c.operation;
    }
}

TEST_F(EventRunnerTest, LevelChangesAlsoEndTheLevelRegistrations) {
    for (auto raise : {&EventRunner::LevelFinish, &EventRunner::LevelRestart}) {
        // Lives for one turn of the loop. Its registration has to end at raise(), or the bus would
        // keep a callback to a destroyed listener in the next turn.
        Listener shot(journal, "shot");
        bus->Register(EventTypes::ButtonDown, Callback::Of<&Listener::A>(shot), true);
        journal.clear();
        raise();
        EventRunner::ButtonDown();
        // One line comes from the level change and one from ButtonDown. A surviving registration
        // would add "shot.A" as a third.
        EXPECT_EQ(journal.size(), 2u);
        EXPECT_EQ(journal.back(), "ButtonDown:none");
    }
    EXPECT_EQ(bus->Callbacks(EventTypes::LevelFinish).front(),
              Callback::Of<&EventManager::AutoUnregister>(*bus));
}

TEST_F(EventRunnerTest, LevelStartCarriesTheStoredLevelAtTheMomentOfRaising) {
    Kel::Data::Preferences().SetInt("Level", 7);
    EventRunner::LevelStart();
    // The level is changed between two raises, which shows that each raise reads the stored value
    // anew: first 7, then 8.
    Kel::Data::Preferences().SetInt("Level", 8);
    EventRunner::LevelStart();
    EXPECT_EQ(journal, (Journal{"LevelStart:IntArgs(7)", "LevelStart:IntArgs(8)"}));
}

TEST(EventRunnerWithoutBusTest, RaisesNothingAndSaysWhy) {
    engine::LogCapture log;
    engine::Runtime runtime;
    ManagerScene managers(runtime);
    managers.withSettings = false; // the start-up stops before the bus is made
    managers.Load();
    // Drops what the failed start-up logged, so the error found below comes from LevelFail.
    log.Clear();
    EventRunner::LevelFail();
    EXPECT_TRUE(log.Contains("cannot raise LevelFail", engine::LogLevel::Error));
}

} // namespace
} // namespace CoreTests
