/*
 * Exercises the notice that components get when their object's parent changes. The fixture builds
 * a small tree, home over mover over below, with two separate roots, away and sleeping, as
 * destinations. ParentWatcher components write what they hear into one shared journal, which the
 * tests compare line by line, so both the order of calls and any unwanted call show up. A hook on
 * the watcher lets a test read state, throw or move the object again in the middle of a move.
 */
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Notes each parent change it is told of, with the parent it then sees, and its lifecycle
// calls, so that the order of the two shows.
class ParentWatcher : public Component {
public:
    ParentWatcher(Journal& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    std::function<void()> onParentChanged;

protected:
    void OnEnable() override { journal_.push_back(label_ + ".enable"); }
    void OnDisable() override { journal_.push_back(label_ + ".disable"); }
    void OnParentChanged() override {
        Transform* parent = GetTransform().Parent();
        // The line is written before the hook runs, so it stays in the journal even when the hook
        // throws or starts another move.
        journal_.push_back(label_ + ".parent " + (parent ? parent->Owner().Name() : "none"));
        if (onParentChanged)
            onParentChanged();
    }

private:
    Journal& journal_;
    std::string label_;
};

class ParentChangedTest : public ::testing::Test {
public: // the table of cases below acts on the fixture
    // Attaching watchers to active objects can write enable lines, so the journal is cleared last
    // and each test begins with an empty one.
    ParentChangedTest() {
        sleeping->SetActive(false);
        Watch(home, "home");
        Watch(mover, "mover");
        // A second, disabled watcher on the same object: it hears of parent changes like the
        // enabled one but writes no enable or disable lines.
        Watch(mover, "off")->SetEnabled(false);
        Watch(below, "below");
        journal.clear();
    }

    ParentWatcher* Watch(SceneObject* object, std::string label) {
        return object->AddComponent<ParentWatcher>(journal, std::move(label));
    }

    Journal journal; // outlives the runtime, whose shutdown still writes to it
    Runtime runtime;
    // Members are initialised in the order declared, so the runtime must stay above these objects,
    // and each parent above its child.
    SceneObject* home = CreateObject("home");
    SceneObject* away = CreateObject("away");
    SceneObject* sleeping = CreateObject("sleeping");
    SceneObject* mover = CreateObject("mover", &home->GetTransform());
    SceneObject* below = CreateObject("below", &mover->GetTransform());
};

TEST_F(ParentChangedTest, OnlyTheMovedObjectsOwnComponentsAreTold) {
    struct Case {
        const char* what;
        std::function<void(ParentChangedTest&)> act;
        Journal expected;
    };
    const std::vector<Case> cases = {
        {"under another parent",
         [](ParentChangedTest& t) { t.mover->GetTransform().SetParent(&t.away->GetTransform()); },
         {"mover.parent away", "off.parent away"}},
        {"to the top of the scene, not keeping its placement",
         [](ParentChangedTest& t) { t.mover->GetTransform().SetParent(nullptr, false); },
         {"mover.parent none", "off.parent none"}},
        {"while inactive itself",
         [](ParentChangedTest& t) {
             t.mover->SetActive(false);
             // Switching mover off writes disable lines of its own; they are dropped so that only
             // the move is compared.
             t.journal.clear();
             t.mover->GetTransform().SetParent(&t.away->GetTransform());
         },
         {"mover.parent away", "off.parent away"}},
        {"under the parent it has",
         [](ParentChangedTest& t) { t.mover->GetTransform().SetParent(&t.home->GetTransform()); },
         {}},
        {"under its own child (refused)",
         [](ParentChangedTest& t) {
             LogCapture log;
             t.mover->GetTransform().SetParent(&t.below->GetTransform());
             EXPECT_TRUE(log.HasErrors());
         },
         {}},
        {"a child moved out from under it",
         [](ParentChangedTest& t) { t.below->GetTransform().SetParent(&t.away->GetTransform()); },
         {"below.parent away"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case may leave mover inactive or elsewhere, or below under another parent. The tree is
        // put back before each one, and the lines this writes are cleared.
        mover->SetActive(true);
        mover->GetTransform().SetParent(&home->GetTransform());
        below->GetTransform().SetParent(&mover->GetTransform());
        journal.clear();
        c.act(*this);
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(ParentChangedTest, TheMoveIsToldBeforeItActivatesOrDeactivatesTheObject) {
    Transform& moved = mover->GetTransform();
    moved.SetPosition({1, 2, 3});
    away->GetTransform().SetPosition({5, 0, 0});
    Vector3 seenAt;
    bool activeWhenTold = false;
    mover->GetComponent<ParentWatcher>()->onParentChanged = [&] {
        seenAt = moved.Position();
        activeWhenTold = mover->ActiveInHierarchy();
    };

    moved.SetParent(&sleeping->GetTransform());
    // Both watchers on mover hear of the move before anything is disabled. The object below writes
    // only its disable line, since its own parent stayed the same.
    EXPECT_EQ(journal, (Journal{"mover.parent sleeping", "off.parent sleeping", "mover.disable",
                                "below.disable"}));
    EXPECT_TRUE(activeWhenTold) << "told before the move switched it off";

    journal.clear();
    moved.SetParent(&away->GetTransform());
    EXPECT_EQ(journal,
              (Journal{"mover.parent away", "off.parent away", "mover.enable", "below.enable"}));
    // On the way out of the sleeping parent the notice again comes first, so the hook still sees
    // the object inactive, and the enable lines follow.
    EXPECT_FALSE(activeWhenTold);
    EXPECT_NEAR(seenAt.x, 1.0f, 1e-4f) << "the world placement is already kept";
    // World x stays 1 under a parent at x 5, so local x becomes 1 - 5 = -4.
    EXPECT_NEAR(moved.LocalPosition().x, -4.0f, 1e-4f);
}

TEST_F(ParentChangedTest, AFailingHandlerIsReportedAndTheMoveCompletes) {
    mover->GetComponent<ParentWatcher>()->onParentChanged = [] {
        throw std::runtime_error("no room");
    };
    LogCapture log;
    mover->GetTransform().SetParent(&sleeping->GetTransform());
    EXPECT_TRUE(
        log.Contains("OnParentChanged of a component on 'mover' failed: no room", LogLevel::Error));
    // The throw stops neither the notice to the second watcher nor the disabling that follows.
    EXPECT_EQ(journal, (Journal{"mover.parent sleeping", "off.parent sleeping", "mover.disable",
                                "below.disable"}));
    EXPECT_EQ(mover->Parent(), sleeping);
}

TEST_F(ParentChangedTest, AHandlerMayMoveTheObjectOnAndTheLastParentDecidesActivity) {
    // Sent back out of the sleeping parent at once, as a pool sends a stray home.
    ParentWatcher* watcher = mover->GetComponent<ParentWatcher>();
    watcher->onParentChanged = [&] {
        // The inner SetParent calls this handler again, now with away as the parent; the test on
        // sleeping ends the recursion there.
        if (mover->Parent() == sleeping)
            mover->GetTransform().SetParent(&away->GetTransform());
    };
    mover->GetTransform().SetParent(&sleeping->GetTransform());
    EXPECT_EQ(mover->Parent(), away);
    EXPECT_TRUE(mover->ActiveInHierarchy());
    // Activity is settled after the handlers have run, against the final parent, so the brief stay
    // under sleeping leaves no disable line.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "mover.disable"), 0)
        << "never switched off on the way";
}

} // namespace
} // namespace engine
