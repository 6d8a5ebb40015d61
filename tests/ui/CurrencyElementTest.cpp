/*
 * Follows a collected gem from contact to payment across the menu, the icon pool, the camera and
 * the event bus. Fly hides the gem and sends a pooled icon from the gem's place on screen to the
 * counter of its currency. The icon arrives after 1.5 s, while the payment is raised separately at
 * 1.4 s, so losing the icon does not lose the money. The tests run the menu to just before and
 * just after those moments and compare the stored balance, the counter's displayed amount, the
 * journal of earned events and the pool's idle count.
 */
#include "ui/CurrencyElement.h"

#include "MenuFixture.h"
#include "content/CurrencyTemplates.h"
#include "core/Callback.h"
#include "core/Listeners.h"
#include "engine/core/Log.h"
#include "engine/math/Vector2.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/economy/CanvasPoint.h"
#include "services/PoolingManager.h"
#include "services/ScriptablePooling.h"
#include "ui/CurrencyUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kel::Managers::Currencies {
namespace {

using Pool::PoolID;

constexpr std::int32_t Gems = 1; // the second currency of the menu, "G", starting at 20
constexpr std::int32_t GemsAtStart = 20;
constexpr std::int32_t Reward = 25;

/// The menu with its three counters, a pool of `IconCount` flying icons made from the game's
/// template, a camera looking down +z, and a gem worth 25 of currency 1 in front of it, off
/// the middle of the screen. Every CurrencyEarned is written down.
class CurrencyElementTest : public ::testing::Test {
protected:
    // With a single icon the idle count is either 0 or 1, and a second flight is bound to reuse
    // the same object.
    static constexpr int IconCount = 1;

    // The menu starts first because the gems' counter is looked up in its panels. The pool and the
    // camera follow, since a flight needs both, and the gem comes last.
    CurrencyElementTest() {
        menu.Start();
        gemCounter = menu.game->currencyPanels.at(Gems);

        content::AssetSources sources;
        content::AddCurrencyTemplates(sources);
        auto pooling = std::make_shared<Pool::ScriptablePooling>();
        pooling->poolObjects = {{sources.templates.at("Currency"), "Currency", IconCount, true}};
        engine::SceneObject* poolObject = engine::CreateObject("Pools");
        pools = poolObject->AddComponent<PoolingManager>();
        pools->poolingData = pooling;
        pools->poolParent = &poolObject->GetTransform();
        menu.main->SetPoolingManager(pools);
        // Comes after the pool data and the parent are set, as it builds the idle icons from them.
        pools->Initialize();

        camera = engine::CreateObject("Camera");
        camera->SetTag("MainCamera");
        camera->GetTransform().SetPosition({0, 0, -10});
        camera->AddComponent<engine::Camera>();

        gem = AddGem("Gem", {1.5f, 2.0f, 0.0f});
        // The bus calls Record on `earned` for each payment, which writes the event with its
        // arguments to the journal.
        menu.Bus().Register(EventTypes::CurrencyEarned,
                            Events::Callback::Of<&CoreTests::Listener::Record>(earned));
        menu.Run(0.02f);
    }

    CurrencyElement* AddGem(const char* name, engine::Vector3 position) {
        engine::SceneObject* object = engine::CreateObject(name);
        object->GetTransform().SetPosition(position);
        // Has to be there before CurrencyElement, which takes the mesh renderer from its object
        // when it is created.
        object->AddComponent<engine::MeshRenderer>();
        object->AddComponent<engine::SphereCollider>(0.5f)->SetTrigger(true);
        auto* element = object->AddComponent<CurrencyElement>();
        element->Initialize(Gems);
        element->increasingAmount = Reward;
        return element;
    }

    /// A solid ball that appears on the gem, as an arrow passing through it would.
    void Touch(const CurrencyElement& element) {
        // Its collider is not a trigger and sits at the gem's centre, well inside the 0.5 radius.
        // The contact is noticed only when the menu runs on, so callers follow this with Run.
        engine::SceneObject* ball = engine::CreateObject("Arrow");
        ball->GetTransform().SetPosition(element.GetTransform().Position());
        ball->AddComponent<engine::SphereCollider>(0.1f);
    }

    // The balance that is really owned. The counter's own currencyAmount is only what is displayed
    // and lags behind while it counts up.
    std::int32_t GemAmount() const { return menu.currencies->currencies[Gems].currencyAmount; }
    Menu::CurrencyUI& Counter() const { return *gemCounter.Get(); }
    /// The active pooled icons under the gems' counter.
    std::vector<engine::SceneObject*> FlyingIcons() const {
        // The counter also has children of its own, so PoolElement picks out the icons, and the
        // active flag drops those that are no longer flying.
        std::vector<engine::SceneObject*> icons;
        for (const auto& child : Counter().Owner().Children())
            if (child->GetComponent<Pool::PoolElement>() && child->ActiveSelf())
                icons.push_back(child.get());
        return icons;
    }
    // Null both for no icon and for more than one, so a test that asserts a result also asserts
    // that exactly one is flying.
    engine::SceneObject* FlyingIcon() const {
        const auto icons = FlyingIcons();
        return icons.size() == 1 ? icons.front() : nullptr;
    }
    static engine::Vector2 CanvasPoint(const engine::SceneObject& object) {
        return engine::RectTransform::PlacementOf(object).origin;
    }

    Testing::MenuFixture menu;
    PoolingManager* pools = nullptr;
    engine::SceneObject* camera = nullptr;
    CurrencyElement* gem = nullptr;
    engine::Ref<Menu::CurrencyUI> gemCounter;
    // Declared before `earned`, which takes a reference to it when constructed.
    CoreTests::Journal journal;
    CoreTests::Listener earned{journal, "earned"};
};

TEST_F(CurrencyElementTest, TheCollectibleTakesItsMeshWhenCreated) {
    EXPECT_EQ(gem->meshRenderer.Get(), gem->Owner().GetComponent<engine::MeshRenderer>());
    EXPECT_EQ(gem->ElementId(), Gems);
    EXPECT_FALSE(gem->collected);
}

TEST_F(CurrencyElementTest, TheIconLeavesFromTheGemOnScreenWithItsCurrencysIcon) {
    gem->Fly();
    EXPECT_TRUE(gem->collected);
    EXPECT_FALSE(gem->meshRenderer->Enabled()) << "the gem hides at once";
    // The pool's one icon has been handed out.
    EXPECT_EQ(pools->IdleCount(PoolID::Currency), 0u);
    engine::SceneObject* icon = FlyingIcon();
    ASSERT_NE(icon, nullptr) << "the icon flies under the counter of the gem's currency";
    EXPECT_EQ(icon->GetComponent<engine::Image>()->GetSprite(),
              menu.currencies->currencies[Gems].currencyImage);

    // Works out the expected start independently: world position to screen pixels, then pixels to
    // the canvas point for this icon. No frame has run since Fly, so the icon has not moved yet.
    const engine::Vector3 pixel = engine::Camera::Main()->WorldToScreen(
        gem->GetTransform().Position(), engine::Screen::Size());
    const engine::Vector2 expected = Bowline::ScreenToCanvasPoint(
        *icon->GetComponent<engine::RectTransform>(), {pixel.x, pixel.y});
    EXPECT_TRUE(engine::Vector2::ApproxEqual(CanvasPoint(*icon), expected, 0.01f))
        << CanvasPoint(*icon) << " is not the gem's point " << expected;
    // Without this, an icon that wrongly started on the counter could pass the check above.
    EXPECT_FALSE(engine::Vector2::ApproxEqual(expected, CanvasPoint(Counter().Owner()), 1.0f))
        << "the gem is not already where the counter is";
}

TEST_F(CurrencyElementTest, TheIconReachesTheCounterAtOneAndAHalfSecondsAndGoesBackToItsPool) {
    gem->Fly();
    engine::SceneObject* icon = FlyingIcon();
    ASSERT_NE(icon, nullptr);
    const engine::Vector2 target = CanvasPoint(Counter().Owner());
    const float distance = (CanvasPoint(*icon) - target).Magnitude();

    // About half of the 1.5 s flight. The bounds are loose because the motion is not assumed to be
    // even.
    menu.Run(0.74f);
    const float halfway = (CanvasPoint(*icon) - target).Magnitude();
    EXPECT_GT(halfway, 0.05f * distance) << "still on its way";
    EXPECT_LT(halfway, distance);
    // Now at 1.46 s. An even motion would still have 0.04 / 1.5, about 2.7 percent, of the way to
    // go, so the 1 percent bound holds only if the icon slows down near the counter.
    menu.Run(0.72f);
    ASSERT_TRUE(icon->ActiveSelf()) << "not there before 1.5 s";
    EXPECT_LT((CanvasPoint(*icon) - target).Magnitude(), 0.01f * distance);

    // At 1.52 s the flight is over and the icon must be back in the pool, ready for the next gem.
    menu.Run(0.06f);
    EXPECT_FALSE(icon->ActiveSelf()) << "deactivated on arrival";
    EXPECT_EQ(pools->IdleCount(PoolID::Currency), static_cast<std::size_t>(IconCount));
}

TEST_F(CurrencyElementTest, TheCurrencyIsPaidAfterOnePointFourSecondsAndCountsUp) {
    gem->Fly();
    // Just short of 1.4 s: nothing is paid and the gem object is still active, though its mesh has
    // been hidden since Fly.
    menu.Run(1.36f);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(GemAmount(), GemsAtStart);
    EXPECT_TRUE(gem->Owner().ActiveSelf());

    // Crosses 1.4 s but not 1.5 s, so the payment comes before the icon lands.
    menu.Run(0.06f);
    EXPECT_EQ(journal, (CoreTests::Journal{"earned:CurrencyArgs(1,25,true)"}));
    EXPECT_EQ(GemAmount(), GemsAtStart + Reward);
    EXPECT_FALSE(gem->Owner().ActiveSelf()) << "the gem is done once it has paid";
    // The balance jumps to 45 at once, while the counter has only begun to climb from 20.
    EXPECT_LT(Counter().currencyAmount, GemsAtStart + Reward) << "the counter counts up";

    // Longer than the counter's half-second count, so it has settled on 45.
    menu.Run(0.6f);
    EXPECT_EQ(Counter().currencyAmount, GemsAtStart + Reward);
    EXPECT_EQ(Counter().currencyAmountText->String(), "45G");
}

TEST_F(CurrencyElementTest, TwoContactsInOneFramePayOnce) {
    Touch(*gem);
    // The second ball overlaps in the same frame as the first, before the gem's object has been
    // deactivated, so only the collected state can keep the gem from paying twice.
    Touch(*gem);
    menu.Run(0.02f);
    EXPECT_TRUE(gem->collected) << "a trigger contact collects the gem";
    EXPECT_EQ(FlyingIcons().size(), 1u) << "one icon flies";
    gem->Fly(); // and a later touch does nothing either
    // Runs past both the payment and the landing; a second payment would bring the balance to 70
    // and add a line to the journal.
    menu.Run(2.0f);
    EXPECT_EQ(journal, (CoreTests::Journal{"earned:CurrencyArgs(1,25,true)"}));
    EXPECT_EQ(GemAmount(), GemsAtStart + Reward);
}

TEST_F(CurrencyElementTest, AnIconTakenBackEarlyIsNotSentBackAgainFromItsNextFlight) {
    gem->Fly();
    engine::SceneObject* icon = FlyingIcon();
    ASSERT_NE(icon, nullptr);
    menu.Run(0.5f);
    // Takes the icon back at 0.5 s, with 1 s of its flight left. That flight must end here, or its
    // ending would later return an icon that belongs to someone else.
    pools->ResetPool(nullptr); // the level changes mid-flight
    EXPECT_FALSE(icon->ActiveSelf());
    ASSERT_EQ(pools->IdleCount(PoolID::Currency), static_cast<std::size_t>(IconCount));

    CurrencyElement* second = AddGem("Second Gem", {-1.0f, 0.5f, 0.0f});
    second->Fly();
    ASSERT_EQ(FlyingIcon(), icon) << "the only icon is handed out again";
    // The first flight would have ended at 1.7 - 0.2 = 1.5 s after its own start; the second is
    // only 1.2 s old, so the icon must still be flying.
    menu.Run(1.2f); // past the end of the first flight
    EXPECT_TRUE(icon->ActiveSelf()) << "the first flight ended with the reset";
    // The second flight is now 1.6 s old and has returned the icon itself.
    menu.Run(0.4f);
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_EQ(pools->IdleCount(PoolID::Currency), static_cast<std::size_t>(IconCount));
}

TEST_F(CurrencyElementTest, WithoutAnIconToShowTheCurrencyIsStillPaid) {
    // A copy, kept so that the counters can be put back after the case that empties them.
    std::vector<engine::Ref<Menu::CurrencyUI>> counters = menu.game->currencyPanels;
    // Each case takes away one thing the flight needs; `set(true)` breaks it and `set(false)`
    // restores it for the next case.
    struct Case {
        const char* what;
        std::function<void(bool broken)> set;
    } cases[] = {
        {"no camera", [&](bool broken) { camera->SetActive(!broken); }},
        {"no counter",
         [&](bool broken) {
             menu.game->currencyPanels = broken ? decltype(counters){} : counters;
         }},
        {"no pool", [&](bool broken) { menu.main->SetPoolingManager(broken ? nullptr : pools); }},
    };
    std::int32_t expected = GemsAtStart;
    int n = 0;
    for (const Case& c : cases) {
        c.set(true);
        CurrencyElement* element = AddGem(("Gem " + std::to_string(++n)).c_str(), {0, 0, 0});
        // A fresh capture for each case, so an error logged by an earlier one cannot satisfy the
        // check.
        engine::LogCapture log;
        element->Fly();
        EXPECT_TRUE(log.HasErrors()) << c.what;
        EXPECT_TRUE(FlyingIcons().empty()) << c.what;
        EXPECT_FALSE(element->meshRenderer->Enabled()) << c.what;
        menu.Run(1.5f);
        // The cases share one balance, which goes 45, 70, 95.
        expected += Reward;
        EXPECT_EQ(GemAmount(), expected) << c.what;
        EXPECT_FALSE(element->Owner().ActiveSelf()) << c.what;
        // The checks above are EXPECT rather than ASSERT, so a failed one still reaches this
        // restore.
        c.set(false);
    }
}

} // namespace
} // namespace Kel::Managers::Currencies
