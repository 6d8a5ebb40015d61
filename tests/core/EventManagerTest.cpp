/*
 * Exercises an event bus by registering callbacks that append lines to one shared journal, raising
 * events and comparing the journal with the expected lines, so one equality checks order,
 * repetition and omission together. The fixture initialises the bus before each test. Beside the
 * journal, tests read the bus's own lists: the callbacks held per event, the records of
 * registrations that end at a level change, and a stationary channel with records of its own.
 * Parameterised cases run once for LevelFinish and once for LevelRestart, the two events that end
 * level registrations.
 */
#include "Listeners.h"

#include "core/EventManager.h"
#include "core/Vector3Args.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

namespace CoreTests {
namespace {

using Kel::Managers::Events::Callback;
using Kel::Managers::Events::EventArgs;
using Kel::Managers::Events::EventManager;
using Kel::Managers::Events::Vector3Args;

class EventManagerTest : public ::testing::Test {
protected:
    // Runs before each test body on a fresh fixture, so a test starts with the end-of-level
    // removal already sitting in the LevelFinish and LevelRestart lists.
    void SetUp() override { bus.Initialize(); }

    // Builds a new Callback on each call. Unregistering with one works because callbacks compare
    // by receiver and operation, not by identity.
    Callback A(Listener& listener) { return Callback::Of<&Listener::A>(listener); }
    Callback B(Listener& listener) { return Callback::Of<&Listener::B>(listener); }

    // Declared before the listeners, which keep a reference to it. Members are destroyed in
    // reverse order, so the journal outlives them.
    Journal journal;
    engine::Runtime runtime;
    EventManager bus;
    Listener first{journal, "first"};
    Listener second{journal, "second"};
};

TEST_F(EventManagerTest, CallsCallbacksInRegistrationOrderWithTheSameRecord) {
    bus.Register(EventTypes::LevelStart2, Callback::Of<&Listener::Record>(first));
    bus.Register(EventTypes::LevelStart2, Callback::Of<&Listener::Record>(second));
    const Vector3Args args(1, 2, 3);
    EXPECT_TRUE(bus.InvokeEvent(EventTypes::LevelStart2, &args));
    // The extra parentheses keep the commas inside the braces from being read as separators of
    // macro arguments.
    EXPECT_EQ(journal, (Journal{"first:Vector3Args(1,2,3)", "second:Vector3Args(1,2,3)"}));

    journal.clear();
    EXPECT_TRUE(bus.InvokeEvent(EventTypes::LevelStart2));
    EXPECT_EQ(journal, (Journal{"first:none", "second:none"}));
}

TEST_F(EventManagerTest, EveryEventTypeHasItsOwnList) {
    // Each listener has its own allocation, so its address stays the same when the vector grows
    // and the callbacks registered for it stay valid.
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int value = 0; value < EventTypeCount; ++value) {
        const auto type = static_cast<EventTypes>(value);
        listeners.push_back(std::make_unique<Listener>(journal, std::string(EventTypeName(type))));
        bus.Register(type, Callback::Of<&Listener::Record>(*listeners.back()));
    }
    // One raise must add exactly one line, from the listener named after that event. A list shared
    // by two events would add a second line.
    for (int value = 0; value < EventTypeCount; ++value) {
        const auto type = static_cast<EventTypes>(value);
        if (type == EventTypes::LevelFinish || type == EventTypes::LevelRestart)
            continue; // these also end the level's registrations
        journal.clear();
        bus.InvokeEvent(type);
        EXPECT_EQ(journal, Journal{std::string(EventTypeName(type)) + ":none"});
    }
}

TEST_F(EventManagerTest, SameCallbackTwiceIsCalledTwiceAndOneUnregisterLeavesOne) {
    bus.Register(EventTypes::ButtonDown, A(first));
    bus.Register(EventTypes::ButtonDown, A(first));
    bus.InvokeEvent(EventTypes::ButtonDown);
    EXPECT_EQ(journal, (Journal{"first.A", "first.A"}));

    journal.clear();
    // Two equal entries were registered and one is removed, so the next raise writes one line
    // instead of two.
    bus.Unregister(EventTypes::ButtonDown, A(first));
    bus.InvokeEvent(EventTypes::ButtonDown);
    EXPECT_EQ(journal, (Journal{"first.A"}));
}

TEST_F(EventManagerTest, UnregisterRemovesTheLastEqualCallbackOnly) {
    bus.Register(EventTypes::ButtonUp, A(first));
    bus.Register(EventTypes::ButtonUp, B(first));
    bus.Register(EventTypes::ButtonUp, A(first));
    bus.Register(EventTypes::ButtonUp, A(second));
    // The list is A(first), B(first), A(first), A(second), and the third entry goes. Removing the
    // first match would leave B(first), A(first), A(second); removing both would leave two
    // entries.
    bus.Unregister(EventTypes::ButtonUp, A(first));
    EXPECT_EQ(bus.Callbacks(EventTypes::ButtonUp),
              (std::vector<Callback>{A(first), B(first), A(second)}));

    // Neither another operation of the receiver nor another event's list is touched.
    bus.Unregister(EventTypes::ButtonDown, B(first));
    // Has the same operation as a registered callback but another receiver, so it equals no entry
    // and the list keeps its three.
    Listener stranger(journal, "stranger");
    bus.Unregister(EventTypes::ButtonUp, A(stranger));
    EXPECT_EQ(bus.Callbacks(EventTypes::ButtonUp).size(), 3u);
}

TEST_F(EventManagerTest, RaisingAnEventNobodyListensToDoesNothing) {
    engine::LogCapture log;
    // An empty list counts as success: the result is true and no error is logged. False is kept
    // for raises that fail or are refused.
    EXPECT_TRUE(bus.InvokeEvent(EventTypes::ProgressChange));
    EXPECT_TRUE(bus.RunOnStationary(nullptr));
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(log.HasErrors());
}

TEST_F(EventManagerTest, EndOfLevelRemovalIsTheFirstCallbackOfLevelFinishAndLevelRestart) {
    const Callback removal = Callback::Of<&EventManager::AutoUnregister>(bus);
    for (EventTypes type : {EventTypes::LevelFinish, EventTypes::LevelRestart}) {
        // A fatal assertion, because front() on an empty list is undefined. The size of 1 also
        // shows that Initialize registers nothing else here.
        ASSERT_EQ(bus.Callbacks(type).size(), 1u) << EventTypeName(type);
        EXPECT_EQ(bus.Callbacks(type).front(), removal) << EventTypeName(type);
    }
    EXPECT_TRUE(bus.Callbacks(EventTypes::LevelSuccess).empty());
}

// A type of this file, so that the parameter prints as its event's name.
struct LevelChange {
    EventTypes type;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// LevelChange. PrintToString below uses it to build the test names.
void PrintTo(LevelChange change, std::ostream* out) {
    *out << EventTypeName(change.type);
}

class AutoUnregisterTest : public EventManagerTest,
                           public ::testing::WithParamInterface<LevelChange> {};

TEST_P(AutoUnregisterTest, LevelRegistrationsEndAtTheNextLevelChangeAndStandingOnesStay) {
    // The third argument decides how long a registration lasts: true ends it at the next level
    // change, false lets it stand. Only the two made with true leave a record, hence the count of
    // 2 after three registrations.
    bus.Register(EventTypes::ButtonDown, A(first), true);
    bus.Register(EventTypes::ButtonDown, A(second), false);
    bus.Register(EventTypes::LevelSuccess, B(first), true);
    EXPECT_EQ(bus.AutoUnregisterEvents().size(), 2u);

    // The removal works through both records, although they belong to events other than the one
    // raised, and then leaves the record list empty.
    bus.InvokeEvent(GetParam().type);
    EXPECT_TRUE(bus.AutoUnregisterEvents().empty());
    EXPECT_TRUE(bus.Callbacks(EventTypes::LevelSuccess).empty());

    bus.InvokeEvent(EventTypes::ButtonDown);
    EXPECT_EQ(journal, (Journal{"second.A"}));
}

TEST_P(AutoUnregisterTest, RemovalRunsBeforeTheLevelChangeCallbacksYetTheyStillRunOnce) {
    // Registered for the level change itself: the removal runs first, but this raise has
    // already taken its list, so the callback runs this time and never again.
    bus.Register(GetParam().type, A(first), true);
    bus.Register(GetParam().type, A(second), false);
    bus.InvokeEvent(GetParam().type);
    EXPECT_EQ(journal, (Journal{"first.A", "second.A"}));

    journal.clear();
    // The first raise shortened the list to the removal and A(second), so this one can no longer
    // reach A(first).
    bus.InvokeEvent(GetParam().type);
    EXPECT_EQ(journal, (Journal{"second.A"}));
}

TEST_P(AutoUnregisterTest, StationaryRegistrationsEndTooButTheirRecordsStay) {
    bus.RegisterOnStationary(A(first), true);
    bus.RegisterOnStationary(A(second), false);
    // The channel loses A(first), yet its entry in FastEvents remains. This differs from
    // AutoUnregisterEvents, which the same raise empties.
    bus.InvokeEvent(GetParam().type);
    EXPECT_EQ(bus.OnStationaryCallbacks(), (std::vector<Callback>{A(second)}));
    ASSERT_EQ(bus.FastEvents().size(), 1u);
    EXPECT_EQ(bus.FastEvents().front().eventType, EventTypes::OnStationary);
    EXPECT_EQ(bus.FastEvents().front().callback, A(first));
}

INSTANTIATE_TEST_SUITE_P(LevelChanges, AutoUnregisterTest,
                         ::testing::Values(LevelChange{EventTypes::LevelFinish},
                                           LevelChange{EventTypes::LevelRestart}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST_F(EventManagerTest, UnregisteringAnAutomaticRegistrationByHandLeavesItsRecord) {
    bus.Register(EventTypes::ButtonDown, A(first), true);
    // Takes the callback out of the event's list only. The automatic record made with it stays
    // until the next level change.
    bus.Unregister(EventTypes::ButtonDown, A(first));
    EXPECT_EQ(bus.AutoUnregisterEvents().size(), 1u);
    // The record finds nothing to remove at the level change, and nothing else goes.
    bus.Register(EventTypes::ButtonDown, A(second));
    // A(second) was registered without the third argument and survives this raise, so the default
    // is a standing registration.
    bus.InvokeEvent(EventTypes::LevelFinish);
    bus.InvokeEvent(EventTypes::ButtonDown);
    EXPECT_EQ(journal, (Journal{"second.A"}));
}

TEST_F(EventManagerTest, StationaryChannelIsSeparateFromTheOnStationaryEvent) {
    bus.RegisterOnStationary(Callback::Of<&Listener::Record>(first));
    bus.Register(EventTypes::OnStationary, Callback::Of<&Listener::Record>(second));
    const Vector3Args drag(0.5f, 0, -1);
    // Reaches the channel's callbacks only. Raising the OnStationary event further down reaches
    // only the event's own list, so a listener that wants both must register with both.
    bus.RunOnStationary(&drag);
    EXPECT_EQ(journal, (Journal{"first:Vector3Args(0.5,0,-1)"}));
    journal.clear();
    bus.InvokeEvent(EventTypes::OnStationary, &drag);
    EXPECT_EQ(journal, (Journal{"second:Vector3Args(0.5,0,-1)"}));
}

TEST_F(EventManagerTest, UnregisterOnStationaryDropsTheFirstStationaryRecordWhateverItHolds) {
    bus.RegisterOnStationary(A(first), true);
    bus.RegisterOnStationary(A(second), true);
    bus.RegisterOnStationary(A(second), false);
    // The channel held A(first), A(second), A(second) and loses one A(second). The records held
    // A(first), A(second), and the front one goes although it names A(first), so A(second) is the
    // record left.
    bus.UnregisterOnStationary(A(second));
    EXPECT_EQ(bus.OnStationaryCallbacks(), (std::vector<Callback>{A(first), A(second)}));
    ASSERT_EQ(bus.FastEvents().size(), 1u);
    EXPECT_EQ(bus.FastEvents().front().callback, A(second));

    // Not registered: the channel stays, the next record still goes.
    bus.UnregisterOnStationary(B(first));
    EXPECT_EQ(bus.OnStationaryCallbacks().size(), 2u);
    EXPECT_TRUE(bus.FastEvents().empty());
}

TEST_F(EventManagerTest, ACallbackThatUnregistersItselfLetsTheRestOfTheRaiseRun) {
    struct Quitter {
        EventManager& bus;
        Journal& journal;
        // Changes the list of the event while that event is being raised. The raise goes through
        // the list it took at its start, so first.A still follows in the same raise.
        void Once(const EventArgs*) {
            journal.push_back("quitter");
            bus.Unregister(EventTypes::ButtonDown, Callback::Of<&Quitter::Once>(*this));
        }
    } quitter{bus, journal};
    bus.Register(EventTypes::ButtonDown, Callback::Of<&Quitter::Once>(quitter));
    bus.Register(EventTypes::ButtonDown, A(first));
    bus.InvokeEvent(EventTypes::ButtonDown);
    bus.InvokeEvent(EventTypes::ButtonDown);
    // The first raise writes "quitter" and "first.A"; the second finds only A(first) and adds one
    // more line.
    EXPECT_EQ(journal, (Journal{"quitter", "first.A", "first.A"}));
}

TEST_F(EventManagerTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    // The braces below fill the members in the order of their declaration: the bus, the callback
    // to add, then the callback to remove. Swapping two fields would swap their roles without a
    // compile error.
    struct Meddler {
        EventManager& bus;
        Callback added;
        Callback removed;
        void Meddle(const EventArgs*) {
            bus.Register(EventTypes::LevelStart2, added);
            bus.Unregister(EventTypes::LevelStart2, removed);
        }
    } meddler{bus, B(second), A(first)};
    bus.Register(EventTypes::LevelStart2, Callback::Of<&Meddler::Meddle>(meddler));
    bus.Register(EventTypes::LevelStart2, A(first));

    bus.InvokeEvent(EventTypes::LevelStart2);
    EXPECT_EQ(journal, (Journal{"first.A"})); // removed but not yet reached: still called

    journal.clear();
    // Meddle must go before the second raise, or it would register B(second) again. The list then
    // shrinks from Meddle, B(second) to B(second) alone.
    bus.Unregister(EventTypes::LevelStart2, Callback::Of<&Meddler::Meddle>(meddler));
    bus.InvokeEvent(EventTypes::LevelStart2);
    EXPECT_EQ(journal, (Journal{"second.B"})); // added during the first raise
}

TEST_F(EventManagerTest, AFailingCallbackEndsTheRaiseAndLeavesTheListsAsTheyWere) {
    engine::LogCapture log;
    bus.Register(EventTypes::LevelFail, A(first));
    // Throws from the middle of the list, so the test can tell callbacks already run from those
    // not reached. B(first) writes nothing.
    bus.Register(EventTypes::LevelFail, Callback::Of<&Listener::Fail>(second));
    bus.Register(EventTypes::LevelFail, B(first));

    EXPECT_FALSE(bus.InvokeEvent(EventTypes::LevelFail));
    EXPECT_EQ(journal, (Journal{"first.A", "second.Fail"}));
    // The exception does not leave InvokeEvent. It turns into a result of false and log errors
    // that hold both the event's name and the exception's text.
    EXPECT_TRUE(log.Contains("LevelFail", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("the bow string snapped", engine::LogLevel::Error));
    EXPECT_EQ(bus.Callbacks(EventTypes::LevelFail).size(), 3u);

    journal.clear();
    // Fail comes first this time, so A(first) is never reached. The stationary channel stops at a
    // failure just as an event does.
    bus.RegisterOnStationary(Callback::Of<&Listener::Fail>(second));
    bus.RegisterOnStationary(A(first));
    EXPECT_FALSE(bus.RunOnStationary(nullptr));
    EXPECT_EQ(journal, (Journal{"second.Fail"}));
}

TEST_F(EventManagerTest, ADestroyedComponentIsSkippedAndDropped) {
    engine::SceneObject* archer = engine::CreateObject("archer");
    auto* gone = archer->AddComponent<ListenerComponent>(journal, "gone");
    auto* kept = engine::CreateObject("kept")->AddComponent<ListenerComponent>(journal, "kept");
    bus.Register(EventTypes::ButtonUp, Callback::Of<&ListenerComponent::A>(*gone), true);
    bus.Register(EventTypes::ButtonUp, Callback::Of<&ListenerComponent::A>(*kept));
    bus.RegisterOnStationary(Callback::Of<&ListenerComponent::A>(*gone));

    engine::Destroy(archer);
    // Destroy is followed by a step before anything is raised, so the raises meet a receiver that
    // is already gone.
    runtime.Step(0.02f);
    // A destroyed receiver is no failure: the raise returns true, calls the rest and drops the
    // dead entry, leaving one callback of two.
    EXPECT_TRUE(bus.InvokeEvent(EventTypes::ButtonUp));
    EXPECT_TRUE(bus.RunOnStationary(nullptr));
    EXPECT_EQ(journal, (Journal{"kept.A"}));
    EXPECT_EQ(bus.Callbacks(EventTypes::ButtonUp).size(), 1u);
    EXPECT_TRUE(bus.OnStationaryCallbacks().empty());

    // Its automatic record finds nothing at the level change and harms nothing.
    bus.InvokeEvent(EventTypes::LevelRestart);
    EXPECT_EQ(bus.Callbacks(EventTypes::ButtonUp).size(), 1u);
}

TEST_F(EventManagerTest, AComponentDestroyedDuringARaiseIsNotCalledLaterInIt) {
    engine::SceneObject* archer = engine::CreateObject("archer");
    auto* victim = archer->AddComponent<ListenerComponent>(journal, "victim");
    struct Destroyer {
        engine::SceneObject* target;
        // DestroyNow acts within the raise, before the victim's turn comes. A callback merely
        // unregistered at this point would still be called; one whose component has been destroyed
        // is not.
        void Strike(const EventArgs*) { engine::DestroyNow(target); }
    } destroyer{archer};
    bus.Register(EventTypes::LevelFail, Callback::Of<&Destroyer::Strike>(destroyer));
    bus.Register(EventTypes::LevelFail, Callback::Of<&ListenerComponent::A>(*victim));
    bus.InvokeEvent(EventTypes::LevelFail);
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventManagerTest, NothingIsRegisteredOrRaisedBeforeInitialisation) {
    engine::LogCapture log;
    EventManager fresh;
    fresh.Register(EventTypes::LevelStart, A(first));
    EXPECT_FALSE(fresh.InvokeEvent(EventTypes::LevelStart));
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Contains("not initialised", engine::LogLevel::Error));

    // Clears the earlier errors, so that HasErrors below can only answer for the two calls of
    // Initialize.
    log.Clear();
    fresh.Initialize();
    fresh.Initialize(); // refused: the removal is subscribed once
    EXPECT_TRUE(log.HasErrors());
    // A second Initialize that went through would have put the removal in this list twice.
    EXPECT_EQ(fresh.Callbacks(EventTypes::LevelFinish).size(), 1u);
}

TEST_F(EventManagerTest, AValueThatNamesNoEventIsRefused) {
    engine::LogCapture log;
    // One value above the range of event types and one below it are tried. Asking for the
    // callbacks of such a value gives an empty list.
    bus.Register(static_cast<EventTypes>(22), A(first));
    EXPECT_FALSE(bus.InvokeEvent(static_cast<EventTypes>(-1)));
    EXPECT_TRUE(bus.Callbacks(static_cast<EventTypes>(22)).empty());
    EXPECT_TRUE(log.Contains("is not an event type", engine::LogLevel::Error));
}

TEST(Vector3ArgsTest, ToVectorAfterResetIsZeroAndIsKept) {
    Vector3Args args(engine::Vector3{4, 5, 6});
    EXPECT_EQ(args.ToVector(), (engine::Vector3{4, 5, 6}));
    args.Reset();
    EXPECT_EQ(args.ToVector(), engine::Vector3::Zero());
    // Reads the field itself: ToVector stores its result there as well as returning it.
    EXPECT_EQ(args.toVector3, engine::Vector3::Zero());
    // Sets x, y and z only. The stored vector keeps the zero from the last ToVector call, so code
    // that reads toVector3 directly sees the older value.
    args.FromVector({-1, 0, 2});
    EXPECT_EQ((engine::Vector3{args.x, args.y, args.z}), (engine::Vector3{-1, 0, 2}));
    EXPECT_EQ(args.toVector3, engine::Vector3::Zero()); // until ToVector is asked again
}

} // namespace
} // namespace CoreTests
