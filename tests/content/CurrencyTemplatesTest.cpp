/*
 * Checks the templates for the currency counter and the flying icon, first as copies and then as
 * entries of the game's content. The fixture registers the templates in its sources, and Copy()
 * instantiates one by name below a canvas, so the tests look at what the game would get and not at
 * the template. The last test loads the full content and confirms that the asset manager and the
 * first pool hold these same templates.
 */
#include "content/CurrencyTemplates.h"

#include "content/GameScenes.h"
#include "core/AssetManager.h"
#include "engine/animation/VertexAnimator.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "services/PoolElement.h"
#include "services/ScriptablePooling.h"
#include "ui/CurrencyUI.h"

#include <gtest/gtest.h>

namespace content {
namespace {

using Kel::Managers::Menu::CurrencyUI;

class CurrencyTemplatesTest : public ::testing::Test {
protected:
    CurrencyTemplatesTest() { AddCurrencyTemplates(sources); }

    engine::SceneObject& Copy(const char* name) {
        const auto found = sources.templates.find(name);
        EXPECT_NE(found, sources.templates.end()) << name;
        // Placed under the canvas, as UI objects need one above them to be laid out and drawn.
        return *engine::Instantiate(*found->second, &canvas->GetTransform());
    }

    // Members are built from top to bottom, so the runtime exists by the time the canvas object is
    // created, and they are destroyed in reverse. The constructor body adds the templates after
    // all three are ready.
    engine::Runtime runtime;
    AssetSources sources;
    engine::SceneObject* canvas = [] {
        engine::SceneObject* object = engine::CreateObject("Canvas");
        object->AddComponent<engine::Canvas>();
        return object;
    }();
};

TEST_F(CurrencyTemplatesTest, TheCounterComesWiredToItsIconTextAndClips) {
    engine::SceneObject& copy = Copy("CurrencyUI");
    auto* counter = copy.GetComponent<CurrencyUI>();
    ASSERT_NE(counter, nullptr);
    EXPECT_NE(copy.GetComponent<engine::RectTransform>(), nullptr);

    engine::Text* text = counter->currencyAmountText.Get();
    engine::Image* icon = counter->currencyImage.Get();
    engine::VertexAnimator* animator = counter->currencyAnimator.Get();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(animator, nullptr);
    // The references must lead into this copy. One that still pointed into the template would
    // change the template's text or icon and leave the copy as it was.
    EXPECT_TRUE(text->Owner().GetTransform().IsChildOf(copy.GetTransform()));
    EXPECT_TRUE(icon->Owner().GetTransform().IsChildOf(copy.GetTransform()));
    EXPECT_FALSE(text->RaycastTarget()) << "the counter lets presses through to the game";
    EXPECT_FALSE(icon->RaycastTarget());
    for (const char* state : {"Earn", "Spend", "Empty"})
        EXPECT_TRUE(animator->HasClip(state)) << state;

    const auto money = engine::SpriteFactory::Circle(8);
    counter->Initialize(money, "$", 12);
    // The sign comes after the number: 12 with "$" reads "12$".
    EXPECT_EQ(text->String(), "12$");
    EXPECT_EQ(icon->GetSprite(), money);
}

TEST_F(CurrencyTemplatesTest, EarnAndSpendMoveTheAmountAndEndAtRest) {
    engine::SceneObject& copy = Copy("CurrencyUI");
    auto* counter = copy.GetComponent<CurrencyUI>();
    engine::Transform& amount = counter->currencyAmountText->Owner().GetTransform();
    counter->Initialize(nullptr, "$", 10);
    // From 10 the first change goes up to 40 and the second down to 5, so both the earning and the
    // spending movement are run on one counter.
    for (const std::int32_t next : {40, 5}) {
        counter->SetCurrency(next);
        runtime.Step(0.1f);
        // At 0.1 seconds the scale must already differ from one. Ten more steps bring the time to
        // 1.1 seconds, by which point it must be back at exactly one. A clip that ends within the
        // first step, or runs past the last, fails.
        EXPECT_NE(amount.LocalScale(), engine::Vector3::One()) << "on the way to " << next;
        for (int frame = 0; frame < 10; ++frame)
            runtime.Step(0.1f);
        EXPECT_EQ(amount.LocalScale(), engine::Vector3::One()) << "after the change to " << next;
    }
}

TEST_F(CurrencyTemplatesTest, TheFlyingIconIsAnInactivePooledImage) {
    engine::SceneObject& copy = Copy("Currency");
    EXPECT_FALSE(copy.ActiveSelf()) << "the pool activates the copies it hands out";
    EXPECT_NE(copy.GetComponent<engine::RectTransform>(), nullptr);
    EXPECT_NE(copy.GetComponent<Kel::Managers::Pool::PoolElement>(), nullptr);
    auto* image = copy.GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    // As with the counter, an icon crossing the screen must not take presses meant for what lies
    // beneath it.
    EXPECT_FALSE(image->RaycastTarget());
}

TEST(GameCurrencyContentTest, TheGameFilesUseTheseTemplates) {
    const GameContent game = LoadGameContent();
    // at() throws when the name is absent, so a template that was not registered ends the test
    // here.
    const auto counter = game.sources.templates.at("CurrencyUI");
    const auto flying = game.sources.templates.at("Currency");

    // The lookup by name below comes after this call, which prepares the asset manager.
    game.assets->Initialize();
    // Both sides are handles, so this asks for the same template object and not for an equal one.
    EXPECT_EQ(game.assets->GetTemplate("CurrencyUI"), counter);
    ASSERT_FALSE(game.pools->poolObjects.empty());
    // The position counts as well as the name: the flying icons must be the first pool in the
    // list.
    EXPECT_EQ(game.pools->poolObjects[0].poolName, "Currency");
    EXPECT_EQ(game.pools->poolObjects[0].objectTemplate, flying)
        << "the pool of flying icons is filled with the icon, not a plain stand-in";
}

} // namespace
} // namespace content
