/*
 * Checks what makes two callbacks equal and when a callback can still be invoked. Receivers come
 * in three kinds: plain Listener objects, engine components, and none at all for free functions.
 * Calls are observed through journals or a counter, and the result of Invoke tells whether the
 * operation was run.
 */
#include "Listeners.h"

#include "core/Callback.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

namespace CoreTests {
namespace {

using Kel::Managers::Events::Callback;
using Kel::Managers::Events::EventArgs;

/// An operation that lives on a base class of a component.
class Sentry : public engine::Component {
public:
    void Watch(const EventArgs*) { ++watched; }
    int watched = 0;
};
// Adds nothing, so that one component can be named both by its own type and by the base class that
// holds the operation.
class Archer : public Sentry {};

// A free operation has no receiver to carry a journal, so it writes to this shared one, which a
// test clears before relying on its contents.
Journal freeJournal;
void FreeOperation(const EventArgs*) {
    freeJournal.push_back("free");
}
// Only its identity is used: it is compared with FreeOperation and not invoked.
void OtherFreeOperation(const EventArgs*) {}

TEST(CallbackTest, EqualExactlyForTheSameOperationOfTheSameReceiver) {
    Journal journal;
    Listener one(journal, "one");
    Listener two(journal, "two");
    struct Case {
        const char* what;
        Callback left;
        Callback right;
        bool equal;
    } cases[] = {
        {"built twice", Callback::Of<&Listener::A>(one), Callback::Of<&Listener::A>(one), true},
        {"from a pointer", Callback::Of<&Listener::A>(&one), Callback::Of<&Listener::A>(one), true},
        {"other operation", Callback::Of<&Listener::A>(one), Callback::Of<&Listener::B>(one),
         false},
        {"other receiver", Callback::Of<&Listener::A>(one), Callback::Of<&Listener::A>(two), false},
        {"free operation", Callback::Of<&FreeOperation>(), Callback::Of<&FreeOperation>(), true},
        {"other free operation", Callback::Of<&FreeOperation>(),
         Callback::Of<&OtherFreeOperation>(), false},
        {"empty", Callback(), Callback(), true},
        {"empty and set", Callback(), Callback::Of<&Listener::A>(one), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << c.what;
        EXPECT_EQ(c.right == c.left, c.equal) << c.what;
    }
}

TEST(CallbackTest, AComponentReceiverIsTheSameWhateverTypeItWasNamedBy) {
    engine::Runtime runtime;
    auto* archer = engine::CreateObject("archer")->AddComponent<Archer>();
    Sentry& asSentry = *archer;
    const Callback byArcher = Callback::Of<&Sentry::Watch>(*archer);
    const Callback bySentry = Callback::Of<&Sentry::Watch>(asSentry);
    EXPECT_EQ(byArcher, bySentry);
    EXPECT_TRUE(byArcher.HoldsObject());
    EXPECT_TRUE(byArcher.Invoke(nullptr));
    EXPECT_EQ(archer->watched, 1);
}

TEST(CallbackTest, ACallbackOnADestroyedComponentIsDeadAndIsNotCalled) {
    engine::Runtime runtime;
    engine::SceneObject* object = engine::CreateObject("sentry");
    auto* sentry = object->AddComponent<Sentry>();
    const Callback callback = Callback::Of<&Sentry::Watch>(*sentry);
    // Taken while the component lives, so the later comparison shows that destruction does not
    // change what a callback is equal to.
    const Callback copy = callback;
    EXPECT_TRUE(callback.IsAlive());

    engine::DestroyNow(object);
    EXPECT_FALSE(callback.IsAlive());
    EXPECT_FALSE(callback.Invoke(nullptr));
    EXPECT_EQ(callback, copy); // still names the same receiver, so it can be unregistered

    // A new component in the freed place is another receiver.
    auto* next = engine::CreateObject("next")->AddComponent<Sentry>();
    // Equality cannot rest on the address alone, as the new component may lie where the old one
    // was.
    EXPECT_NE(Callback::Of<&Sentry::Watch>(*next), callback);
}

TEST(CallbackTest, PlainAndFreeCallbacksCallTheirOperation) {
    Journal journal;
    Listener one(journal, "one");
    freeJournal.clear();
    EXPECT_TRUE(Callback::Of<&Listener::B>(one).Invoke(nullptr));
    EXPECT_TRUE(Callback::Of<&FreeOperation>().Invoke(nullptr));
    EXPECT_FALSE(Callback().Invoke(nullptr));
    // The cast gives the null a type, so that the pointer form of Of is chosen. A callback made
    // from a null receiver is not alive.
    EXPECT_FALSE(Callback::Of<&Listener::A>(static_cast<Listener*>(nullptr)).IsAlive());
    EXPECT_EQ(journal, Journal{"one.B"});
    EXPECT_EQ(freeJournal, Journal{"free"});
}

} // namespace
} // namespace CoreTests
