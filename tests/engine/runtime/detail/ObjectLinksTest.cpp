#include "engine/runtime/detail/ObjectLinks.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/timers/TimerManager.h"
#include "engine/tweens/Tweens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

// The service on its own, with an owner that records what it is asked to end. The objects
// come from the runtime, whose own links never hear of these ties.
class ObjectLinksTest : public ::testing::Test {
protected:
    Runtime runtime;
    ObjectLinks links;
    std::vector<std::uint64_t> ended;
    ObjectLinks::OwnerId owner =
        links.AddOwner([this](std::uint64_t entry) { ended.push_back(entry); });
    SceneObject* archer = CreateObject("Archer");
    SceneObject* target = CreateObject("Target");
};

TEST_F(ObjectLinksTest, SwitchingOffEndsOnlyThatObjectsEntriesThatEndSoAndDestroyingEndsTheRest) {
    links.Tie(*archer, owner, 1, true);
    links.Tie(*archer, owner, 2, false);
    links.Tie(*target, owner, 3, true);
    links.Tie(*archer, owner, 4, true);

    links.Deactivated(*archer);
    EXPECT_EQ(ended, (std::vector<std::uint64_t>{1, 4}));
    EXPECT_EQ(links.LinkCount(*archer), 1u);
    EXPECT_EQ(links.LinkCount(*target), 1u);

    links.Destroyed(*archer);
    EXPECT_EQ(ended, (std::vector<std::uint64_t>{1, 4, 2}));
    EXPECT_EQ(links.LinkCount(*archer), 0u);
    EXPECT_EQ(links.Count(), 1u);
}

TEST_F(ObjectLinksTest, AnEntryUntiedOrEndedEarlierIsNotEndedAgain) {
    const ObjectLinks::LinkId untied = links.Tie(*archer, owner, 1, true);
    links.Tie(*archer, owner, 2, false);
    links.Untie(untied);
    links.Untie(untied); // the owner may drop it more than once
    EXPECT_EQ(links.LinkCount(*archer), 1u);

    links.Deactivated(*archer);
    links.Destroyed(*archer);
    links.Destroyed(*archer);
    EXPECT_EQ(ended, (std::vector<std::uint64_t>{2}));
    EXPECT_EQ(links.Count(), 0u);
}

TEST_F(ObjectLinksTest, TiesMadeWhileEndingWaitAndSurviveTheListGrowing) {
    ObjectLinks::OwnerId tier = links.AddOwner([this](std::uint64_t entry) {
        ended.push_back(entry);
        if (entry != 1)
            return;
        // Enough ties to move the list, each to the object being ended and to another.
        for (std::uint64_t i = 0; i < 200; ++i) {
            links.Tie(*archer, owner, 100 + i, true);
            links.Tie(*target, owner, 1000 + i, true);
        }
    });
    links.Tie(*archer, tier, 1, true);
    links.Tie(*archer, tier, 2, true);

    links.Deactivated(*archer);
    EXPECT_EQ(ended, (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(links.LinkCount(*archer), 200u);
    EXPECT_EQ(links.LinkCount(*target), 200u);

    ended.clear();
    links.Destroyed(*archer);
    ASSERT_EQ(ended.size(), 200u);
    EXPECT_EQ(ended.front(), 100u);
    EXPECT_EQ(ended.back(), 299u);
    EXPECT_EQ(links.LinkCount(*target), 200u);
}

// An ending may untie the object's later ties, and end, untie and tie again empty the ties
// and squeeze the list many times over: each object still ends exactly its live ties, in the
// order they were made.
TEST_F(ObjectLinksTest, UntiesDuringAnEndingAndSqueezedListsKeepEachObjectsTiesInOrder) {
    std::vector<ObjectLinks::LinkId> archerTies;
    ObjectLinks::OwnerId untier = links.AddOwner([&](std::uint64_t entry) {
        ended.push_back(entry);
        links.Untie(archerTies[2]); // a later tie of the object being ended
    });
    archerTies.push_back(links.Tie(*archer, untier, 1, true));
    archerTies.push_back(links.Tie(*target, owner, 2, true));
    archerTies.push_back(links.Tie(*archer, owner, 3, true));
    archerTies.push_back(links.Tie(*archer, owner, 4, true));
    links.Deactivated(*archer);
    EXPECT_EQ(ended, (std::vector<std::uint64_t>{1, 4}));
    EXPECT_EQ(links.LinkCount(*target), 1u);

    // Churn: most ties end at once, so the list is squeezed over and over while the
    // object's chain empties and starts again.
    ended.clear();
    std::vector<std::uint64_t> expected;
    for (std::uint64_t round = 0; round < 50; ++round) {
        for (std::uint64_t i = 0; i < 10; ++i)
            links.Untie(links.Tie(*target, owner, 10000 + i, true));
        const ObjectLinks::LinkId kept = links.Tie(*archer, owner, 100 + round, false);
        links.Untie(links.Tie(*archer, owner, 500 + round, true));
        if (round % 7 == 3)
            links.Untie(kept);
        else
            expected.push_back(100 + round);
        if (round % 10 == 9) {
            links.Deactivated(*archer); // the kept ties do not end with a switch-off
            EXPECT_TRUE(ended.empty());
        }
    }
    links.Destroyed(*archer);
    EXPECT_EQ(ended, expected);
    EXPECT_EQ(links.LinkCount(*archer), 0u);
    EXPECT_EQ(links.Count(), 1u) << "only the target's first tie is left";
}

TEST_F(ObjectLinksTest, AnOwnerWithoutAWayToEndItsEntriesIsRefusedAndTiesNothing) {
    LogCapture log;
    const ObjectLinks::OwnerId refused = links.AddOwner({});
    EXPECT_EQ(refused, ObjectLinks::NoOwner);
    EXPECT_TRUE(log.Contains("needs a way to end its entries", LogLevel::Error));
    EXPECT_EQ(links.Tie(*archer, refused, 7, true), ObjectLinks::LinkId{0});
    EXPECT_TRUE(log.Contains("no such owner", LogLevel::Error));
    links.Tie(*archer, owner, 8, true);
    links.Destroyed(*archer);
    EXPECT_EQ(ended, (std::vector<std::uint64_t>{8}));
}

// Object handle slots are reused; a tie left over from a destroyed object must not count
// against the object that takes its slot.
TEST_F(ObjectLinksTest, AnOldTieDoesNotCountAgainstTheObjectInItsSlot) {
    SceneObject* gone = CreateObject("Gone");
    const std::uint32_t slot = gone->HandleIndex();
    const ObjectLinks::LinkId old = links.Tie(*gone, owner, 1, true);
    DestroyNow(gone); // only the runtime's own links hear of it
    SceneObject* heir = nullptr;
    for (int i = 0; i < 8 && !heir; ++i)
        if (SceneObject* made = CreateObject("Made"); made->HandleIndex() == slot)
            heir = made;
    ASSERT_NE(heir, nullptr);
    EXPECT_EQ(links.LinkCount(*heir), 0u);
    links.Tie(*heir, owner, 2, true);
    links.Untie(old);
    EXPECT_EQ(links.LinkCount(*heir), 1u);
    links.Deactivated(*heir);
    EXPECT_EQ(ended, (std::vector<std::uint64_t>{2}));
}

// The runtime's links with its real owners: timers end on deactivation, tweens as their
// link says, and both with destruction.
class RuntimeLinksTest : public ::testing::Test {
protected:
    Tween Fade(SceneObject& object, TweenLink link, int& kills) {
        return Tweens::Float(0.0f, 1.0f, 10.0f, [](float) {})
            .SetLink(object, link)
            .OnKill([&kills] { ++kills; });
    }

    Runtime runtime;
    TimerManager& timers = runtime.Timers();
    SceneObject* archer = CreateObject("Archer");
    SceneObject* bystander = CreateObject("Bystander");
};

TEST_F(RuntimeLinksTest, AnObjectEndsOnlyItsOwnTimersAndTweens) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        SceneObject* object = CreateObject("Object");
        int kills = 0;
        Subscription timer = timers.Every(
            1.0, [] {}, -1, object);
        Tween onDisable = Fade(*object, TweenLink::EndOnDisableOrDestroy, kills);
        Tween onDestroy = Fade(*object, TweenLink::EndOnDestroy, kills);
        Subscription otherTimer = timers.Every(
            1.0, [] {}, -1, bystander);
        int otherKills = 0;
        Tween otherTween = Fade(*bystander, TweenLink::EndOnDisableOrDestroy, otherKills);
        runtime.Step(0.1f);

        if (destroy)
            DestroyNow(object);
        else
            object->SetActive(false);
        EXPECT_FALSE(timer.IsActive());
        EXPECT_FALSE(onDisable.IsActive());
        EXPECT_EQ(onDestroy.IsActive(), !destroy);
        EXPECT_EQ(kills, destroy ? 2 : 1);
        EXPECT_TRUE(otherTimer.IsActive());
        EXPECT_TRUE(otherTween.IsActive());
        EXPECT_EQ(otherKills, 0);

        if (!destroy) {
            DestroyNow(object);
            EXPECT_FALSE(onDestroy.IsActive());
            EXPECT_EQ(kills, 2) << "each tween's OnKill runs once";
        }
        otherTimer.Dispose();
        otherTween.Kill();
    }
    EXPECT_EQ(runtime.Links().Count(), 0u);
}

TEST_F(RuntimeLinksTest, EntriesThatEndedEarlierAreNotEndedAgain) {
    int kills = 0;
    Tween killed = Fade(*archer, TweenLink::EndOnDestroy, kills);
    Tween completed =
        Tweens::Float(0.0f, 1.0f, 0.1f, [](float) {}).SetLink(*archer).OnKill([&kills] {
            ++kills;
        });
    Subscription disposed = timers.Every(
        1.0, [] {}, -1, archer);
    killed.Kill();
    disposed.Dispose();
    runtime.Step(0.2f);
    EXPECT_FALSE(completed.IsActive()) << "it reached its end";
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(runtime.Links().LinkCount(*archer), 0u);
    DestroyNow(archer);
    EXPECT_EQ(kills, 2);
}

TEST_F(RuntimeLinksTest, AnOnKillRunByTheEndingMayTieNewTimersAndTweens) {
    int ticks = 0;
    int laterKills = 0;
    Tween later;
    Subscription echo;
    Fade(*archer, TweenLink::EndOnDisableOrDestroy, laterKills).OnKill([&] {
        echo = timers.Every(
            0.25, [&ticks] { ++ticks; }, -1, bystander);
        // Tied to the object being switched off: the ending under way leaves it be.
        later = Fade(*archer, TweenLink::EndOnDestroy, laterKills);
    });
    archer->SetActive(false);
    EXPECT_TRUE(echo.IsActive());
    EXPECT_TRUE(later.IsActive());
    runtime.Step(0.3f);
    EXPECT_EQ(ticks, 1);

    DestroyNow(archer);
    EXPECT_FALSE(later.IsActive());
    EXPECT_EQ(laterKills, 1);
    bystander->SetActive(false);
    EXPECT_FALSE(echo.IsActive());
    EXPECT_EQ(runtime.Links().Count(), 0u);
}

} // namespace
} // namespace engine
