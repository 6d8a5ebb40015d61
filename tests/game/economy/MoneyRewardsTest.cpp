/*
 * Follows a money reward from the throw of its pickups, through a popping label or a flying
 * collectable, to the currency amount. The fixture wires pool, camera, canvas, labels and counter
 * by hand, then runs one frame in which the components start and fetch their managers. Tests
 * launch a reward, advance the game in frames of 0.01 s and compare the money at chosen moments.
 * The rule behind most of them is that a reward is paid once and in full, even when its pickups,
 * label or collectable are reused or taken away.
 */
#include "game/economy/MoneyExplosionManager.h"
#include "game/economy/MoneyManager.h"
#include "game/economy/MoveCollectable.h"

#include "core/AssetManager.h"
#include "core/MainManager.h"
#include "data/CurrencyManager.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "services/PoolElement.h"
#include "services/PoolingManager.h"
#include "services/ScriptablePooling.h"
#include "tests/data/ManagersWithMoney.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kel::Bowline {
namespace {

using Managers::Pool::PoolID;

// Builds the smallest object the pool can hand out: a root carrying nothing but its pool element.
std::shared_ptr<const engine::ObjectTemplate> Pooled(const char* name) {
    return std::make_shared<const engine::ObjectTemplate>(
        name, [](engine::SceneObject& root) { root.AddComponent<Managers::Pool::PoolElement>(); },
        false);
}

/// The manager scene of a level with money: currency 0, a pool of `DollarCount` pickups, a
/// camera over the field, a canvas with two labels, two collectables and the counter.
class MoneyRewardsTest : public ::testing::Test {
protected:
    // Equal to the most pickups one reward throws, so a single large reward empties the pool.
    static constexpr int DollarCount = 3;

    MoneyRewardsTest() {
        const Kel::Testing::ManagersWithMoney managers(false);
        engine::SceneObject* root = managers.root;
        main = managers.main;
        engine::LogCapture quiet; // the start-up ends at the managers left out

        auto pooling = std::make_shared<Managers::Pool::ScriptablePooling>();
        pooling->poolObjects = {{Pooled("Currency"), "Currency", 0, true},
                                {Pooled("Dollar"), "Dollar", DollarCount, true}};
        engine::SceneObject* poolObject = engine::CreateObject("Pools", &root->GetTransform());
        pools = poolObject->AddComponent<Managers::PoolingManager>();
        pools->poolingData = pooling;
        pools->poolParent = &poolObject->GetTransform();
        pools->Initialize();
        // The pool and the money manager have to be set on the main manager before the first step
        // below, since the components take them from there when they start.
        main->SetPoolingManager(pools);

        engine::SceneObject* camera = engine::CreateObject("Camera");
        camera->SetTag("MainCamera");
        camera->GetTransform().SetPosition({0, 6, -8});
        camera->AddComponent<engine::Camera>();

        engine::SceneObject* canvas = engine::CreateObject("Canvas", &root->GetTransform());
        canvas->AddComponent<engine::Canvas>();
        money = canvas->AddComponent<MoneyManager>();
        main->MoneyManager = money;
        for (int i = 0; i < 2; ++i) {
            engine::SceneObject* label =
                engine::CreateObject("Label " + std::to_string(i), &canvas->GetTransform());
            label->AddComponent<engine::RectTransform>();
            money->dollarTexts.push_back(label->AddComponent<engine::Text>());
            // Labels and collectables begin hidden, so an active one in a test means that a reward
            // opened it.
            label->SetActive(false);
            engine::SceneObject* flying =
                engine::CreateObject("Collectable " + std::to_string(i), &canvas->GetTransform());
            flying->AddComponent<engine::RectTransform>();
            money->moveCollectables.push_back(flying->AddComponent<MoveCollectable>());
            flying->SetActive(false);
        }
        engine::SceneObject* counter = engine::CreateObject("Counter", &canvas->GetTransform());
        auto* counterRect = counter->AddComponent<engine::RectTransform>();
        // Both anchors sit in the top right corner, and the offset moves the counter 100 units
        // inwards on each axis. Collectables end their flight here.
        counterRect->SetAnchors({1, 1}, {1, 1});
        counterRect->SetAnchoredPosition({-100, -100});
        money->targetTransform = &counter->GetTransform();

        explosions = engine::CreateObject("Explosions", &root->GetTransform())
                         ->AddComponent<MoneyExplosionManager>();
        Step(0.01f); // everything starts
    }

    std::int32_t Money() const { return main->CurrencyManager()->currencies[0].currencyAmount; }
    engine::Text& Label(std::size_t i) const { return *money->dollarTexts[i]; }
    /// Steps `seconds` of game time in 0.01 s frames.
    void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame: a product of 29.999 gives 30
        // frames, where plain truncation would give 29.
        for (int frames = static_cast<int>(seconds * 100.0f + 0.5f); frames > 0; --frames)
            Step(0.01f);
    }
    void Step(float delta) { runtime.Step(delta); }

    engine::Runtime runtime;
    Managers::MainManager* main = nullptr;
    Managers::PoolingManager* pools = nullptr;
    MoneyManager* money = nullptr;
    MoneyExplosionManager* explosions = nullptr;
};

TEST(MoneyLabelTest, ReadsPlusTheAmountAndADollarSign) {
    EXPECT_EQ(MoneyManager::DollarText(15), "+15$");
    EXPECT_EQ(MoneyManager::DollarText(0), "+0$");
    EXPECT_EQ(MoneyManager::DollarText(1234), "+1234$");
}

TEST_F(MoneyRewardsTest, TheyTakeTheirManagersFromTheMainManager) {
    EXPECT_EQ(explosions->poolingManager.Get(), pools);
    EXPECT_EQ(explosions->moneyManager.Get(), money);
    EXPECT_EQ(money->poolingManager.Get(), pools);
    // The rect transforms are gathered at the start in the order of the labels, so one index
    // serves both lists.
    ASSERT_EQ(money->dollarTextRectTransforms.size(), 2u);
    EXPECT_EQ(money->dollarTextRectTransforms[1].Get(),
              Label(1).Owner().GetComponent<engine::RectTransform>());
}

TEST_F(MoneyRewardsTest, AtMostThreePickupsAreThrownAndTheFullAmountIsPaid) {
    struct Case {
        std::int32_t amount;
        // The pickups follow the amount but stay between one and three: a reward of 0 still throws
        // one, and a reward of 20 throws three.
        std::size_t pickups;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {20, 3}};
    std::int32_t paid = 0;
    for (const Case& c : cases) {
        explosions->MoneyExplosion(c.amount, 0.05f, {0, 0, 10});
        // After 0.3 s the pickups are all out and none has been handed back, so the pool lacks
        // exactly those thrown: 2 idle for an amount of 1 or 0, none for 20.
        Run(0.3f);
        EXPECT_EQ(explosions->PickupsInFlight(), c.pickups) << c.amount;
        EXPECT_EQ(pools->IdleCount(PoolID::Dollar), DollarCount - c.pickups) << c.amount;
        Run(3.0f);
        // The money is not reset between cases, so the expected total grows 0, 1, 3, 6, 26.
        paid += c.amount;
        EXPECT_EQ(Money(), paid) << c.amount;
        EXPECT_EQ(pools->IdleCount(PoolID::Dollar), static_cast<std::size_t>(DollarCount))
            << "the pickups of " << c.amount << " went back to their pool";
    }
}

TEST_F(MoneyRewardsTest, ARewardOfOneShowsItsLabelAfterTheThrowAndPaysWhenItHasPopped) {
    explosions->MoneyExplosion(1, 0.05f, {1, 0, 12});
    // The checks close in on two moments: the label opens between 1.04 s and 1.07 s, and the money
    // arrives between 1.52 s and 1.58 s, about half a second of popping later.
    Run(1.04f);
    EXPECT_FALSE(Label(0).Owner().ActiveSelf());
    Run(0.03f); // 1.07 s: the label is open
    EXPECT_TRUE(Label(0).Owner().ActiveSelf());
    EXPECT_EQ(Label(0).String(), "+1$");
    Run(0.45f); // 1.52 s: still popping
    EXPECT_EQ(Money(), 0);
    Run(0.06f); // 1.58 s: popped
    EXPECT_EQ(Money(), 1);
    EXPECT_NEAR(Label(0).GetTransform().LocalScale().x, 0.37f, 0.01f);
    Run(1.0f);
    EXPECT_FALSE(Label(0).Owner().ActiveSelf()) << "it hides after it has paid";
    EXPECT_EQ(Money(), 1);
}

TEST_F(MoneyRewardsTest, PickupsTakenBackEarlyStillLeaveOnePaymentAndLeaveOtherRewardsAlone) {
    explosions->MoneyExplosion(3, 0.05f, {0, 0, 10});
    Run(0.3f);
    // The level ends under the reward: the pool takes its pickups back.
    pools->ResetPool(nullptr);
    EXPECT_EQ(explosions->PickupsInFlight(), 0u);
    // The next reward is thrown with the very same pickups.
    explosions->MoneyExplosion(4, 0.05f, {2, 0, 14});
    // The clock now reads 0.3 + 0.95 = 1.25 s. The first reward has passed to its label at 1.15 s,
    // but that label is still popping, so nothing is paid yet.
    Run(0.95f); // the first reward hands over at 1.15 s
    EXPECT_EQ(Money(), 0);
    // At 1.40 s the second reward, thrown at 0.3 s, is still short of its own hand-over at 1.45 s.
    // If the first reward had returned the pickups it once held, fewer than three would be in
    // flight here.
    Run(0.15f);
    EXPECT_EQ(explosions->PickupsInFlight(), 3u) << "the second reward keeps its pickups";
    Run(3.0f);
    // 3 from the first reward and 4 from the second, although the first lost its pickups on the
    // way.
    EXPECT_EQ(Money(), 7);
}

TEST_F(MoneyRewardsTest, MoreRewardsThanLabelsReuseAShowingLabelAndEachIsPaidOnce) {
    // Three rewards meet two labels. The third overwrites the text of the first label, yet the 5
    // that label was showing is still owed: 5 + 6 + 7 = 18.
    for (std::int32_t amount : {5, 6, 7})
        money->DollarTextOpen({0, 0, 10}, 0.0f, amount);
    EXPECT_EQ(Label(0).String(), "+7$") << "the third reward took the first label again";
    EXPECT_EQ(Label(1).String(), "+6$");
    Run(0.6f);
    EXPECT_EQ(Money(), 18);
    // Running on past the payment shows that no label pays a second time when it hides.
    Run(2.0f);
    EXPECT_EQ(Money(), 18);
    EXPECT_FALSE(Label(0).Owner().ActiveSelf());
    EXPECT_FALSE(Label(1).Owner().ActiveSelf());
    // The counter tells how many times a label was opened, not how many labels exist, so it reads
    // 3 with two labels.
    EXPECT_EQ(money->dollarOpenTextCounter, 3);
}

TEST_F(MoneyRewardsTest, TheLabelStandsOnTheScreenNearTheFirstPickup) {
    explosions->MoneyExplosion(1, 0.05f, {0, 0, 10}, 0.5f);
    Run(0.5f);
    engine::SceneObject* pickup = nullptr;
    // With a reward of 1 there is one active child under the pool parent. It is looked up in
    // mid-flight and the pointer kept, so that its position can be read after it has landed.
    for (std::size_t c = 0; c < pools->poolParent->ChildCount(); ++c)
        if (pools->poolParent->GetChild(c)->Owner().ActiveSelf())
            pickup = &pools->poolParent->GetChild(c)->Owner();
    ASSERT_NE(pickup, nullptr);
    Run(0.6f); // landed, and the label is open
    const engine::Vector3 landed = pickup->GetTransform().Position();
    EXPECT_FLOAT_EQ(landed.y, 0.5f) << "pickups land on the given height";
    ASSERT_TRUE(Label(0).Owner().ActiveSelf());

    // The label's pivot lies inside the screen box of the spots it may be drawn around.
    const engine::Camera& camera = *engine::Camera::Main();
    const engine::Canvas& canvas = *money->Owner().GetComponent<engine::Canvas>();
    // The bounds start inverted, so the first projected corner replaces all four.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    // The allowed area is a rectangle in the world around the landing point, from 0.1 below to 0.7
    // above and 0.6 to either side. Its four corners are projected to pixels and then to canvas
    // units, the space in which the label is placed.
    for (float up : {-0.1f, 0.7f})
        for (float right : {-0.6f, 0.6f}) {
            const engine::Vector3 pixel = camera.WorldToScreen(
                landed + engine::Vector3{right, up, 0}, engine::Screen::Size());
            const engine::Vector2 point = canvas.ScreenToCanvas({pixel.x, pixel.y});
            minX = std::min(minX, point.x);
            maxX = std::max(maxX, point.x);
            minY = std::min(minY, point.y);
            maxY = std::max(maxY, point.y);
        }
    const engine::Vector2 label =
        Label(0).Owner().GetComponent<engine::RectTransform>()->Placement().origin;
    // Half a canvas unit of slack absorbs rounding in the two projections.
    EXPECT_GE(label.x, minX - 0.5f);
    EXPECT_LE(label.x, maxX + 0.5f);
    EXPECT_GE(label.y, minY - 0.5f);
    EXPECT_LE(label.y, maxY + 0.5f);
}

// Kills at one spot in one volley: each label keeps clear of those still showing, so every
// amount stays readable. Ten rounds, so that the labels' random scatter cannot hide a fault.
TEST_F(MoneyRewardsTest, LabelsOfRewardsAtOneSpotStandApartInsteadOfCoveringEachOther) {
    for (int round = 0; round < 10; ++round) {
        money->DollarTextOpen({0, 0, 10}, 0.0f, 5);
        money->DollarTextOpen({0, 0, 10}, 0.0f, 6);
        const auto* first = Label(0).Owner().GetComponent<engine::RectTransform>();
        const auto* second = Label(1).Owner().GetComponent<engine::RectTransform>();
        // Labels are drawn scaled, so the unscaled size would ask for the wrong distance.
        const engine::Vector2 size = first->Size() * MoneyManager::ShownLabelScale;
        const engine::Vector2 a = first->Placement().origin;
        const engine::Vector2 b = second->Placement().origin;
        // Two boxes overlap only if they are too close on both axes; being clear on one is enough.
        // With a drawn size of 40 by 20, labels 40 apart in x at the same height pass, and the
        // 0.01 lets them touch.
        EXPECT_FALSE(std::abs(a.x - b.x) < size.x - 0.01f && std::abs(a.y - b.y) < size.y - 0.01f)
            << "round " << round << ": " << a << " and " << b;
        // Both labels have to be hidden again before the next round, or its rewards would meet
        // labels left over from this one.
        Run(1.5f); // both popped, paid and hidden
        ASSERT_FALSE(Label(0).Owner().ActiveSelf());
    }
    // Ten rounds of 5 + 6.
    EXPECT_EQ(Money(), 110);
}

TEST_F(MoneyRewardsTest, ADisabledExplosionPaysNothing) {
    explosions->MoneyExplosion(10, 0.05f, {0, 0, 10});
    Run(0.5f);
    // At 0.5 s the pickups are still in flight and no label has taken the amount over. Disabling
    // the owner at this stage drops the reward, unlike a collectable, which still pays when
    // hidden.
    explosions->Owner().SetActive(false);
    Run(3.0f);
    EXPECT_EQ(Money(), 0);
    EXPECT_FALSE(Label(0).Owner().ActiveSelf());
}

TEST_F(MoneyRewardsTest, ACollectablePaysOnArrivalAndABusyOnePaysAtOnce) {
    // Each call occupies one of the two collectables, and its amount waits for the arrival.
    money->DollarMoveToCurrenyPanel({0, 0, 10}, 0.1f, 4);
    money->DollarMoveToCurrenyPanel({0, 0, 10}, 0.1f, 5);
    EXPECT_EQ(Money(), 0);
    money->DollarMoveToCurrenyPanel({0, 0, 10}, 0.1f, 6); // the first one is still flying
    EXPECT_EQ(Money(), 6);
    Run(0.7f);
    // The 6 was paid at once; the 4 and the 5 follow on arrival, which makes 15.
    EXPECT_EQ(Money(), 15);
    for (const auto& collectable : money->moveCollectables)
        EXPECT_FALSE(collectable->Owner().ActiveSelf());
    const engine::Vector2 counter =
        money->targetTransform->Owner().GetComponent<engine::RectTransform>()->Placement().origin;
    // The collectable is hidden by now but keeps its last placement, so the end of the flight can
    // still be compared with the counter.
    const engine::Vector2 arrived = money->moveCollectables[0]
                                        ->Owner()
                                        .GetComponent<engine::RectTransform>()
                                        ->Placement()
                                        .origin;
    EXPECT_NEAR(arrived.x, counter.x, 0.5f);
    EXPECT_NEAR(arrived.y, counter.y, 0.5f);
    Run(1.0f);
    EXPECT_EQ(Money(), 15);
}

TEST_F(MoneyRewardsTest, ACollectableTakenAwayMidFlightStillPaysOnce) {
    money->DollarMoveToCurrenyPanel({0, 0, 10}, 0.0f, 9);
    Run(0.2f);
    MoveCollectable& flying = *money->moveCollectables[0];
    EXPECT_TRUE(flying.IsPaymentPending());
    flying.Owner().SetActive(false);
    // That makes 0.45 s since the launch without a payment; the next 0.1 s brings it. Hiding the
    // object neither cancels the payment nor brings it forward.
    Run(0.25f);
    EXPECT_EQ(Money(), 0) << "a hidden flight still takes its time";
    Run(0.1f);
    EXPECT_EQ(Money(), 9);
    Run(1.0f);
    EXPECT_EQ(Money(), 9);
    // Sent off again before it arrived: the earlier flight pays as the new one starts.
    flying.Owner().SetActive(true);
    // From 9, the second call settles the pending 2 at once, giving 11, and its own 3 arrives with
    // the flight, giving 14. Without that settlement the restart would lose the 2.
    flying.MoveToTarget(*money->targetTransform, 0.0f, 2);
    flying.MoveToTarget(*money->targetTransform, 0.0f, 3);
    EXPECT_EQ(Money(), 11);
    Run(1.0f);
    EXPECT_EQ(Money(), 14);
}

} // namespace
} // namespace Kel::Bowline
