#include "content/CurrencyTemplates.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/VertexAnimator.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/PoolElement.h"
#include "ui/CurrencyUI.h"

#include <memory>

namespace content {

namespace {

constexpr const char* AmountPart = "Amount";
constexpr const char* IconPart = "Icon";

engine::Vector3 Scaled(float scale) {
    return {scale, scale, 1.0f};
}

// A gain pops the amount and the icon up and back; UI rects follow only the scale of their
// objects, so the clips work by scale alone.
std::shared_ptr<const engine::AnimationClip> EarnClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Earn", 0.3f, false);
    clip->AddScaleKey(AmountPart, 0.0f, Scaled(1.0f));
    clip->AddScaleKey(AmountPart, 0.1f, Scaled(1.3f));
    clip->AddScaleKey(AmountPart, 0.3f, Scaled(1.0f));
    clip->AddScaleKey(IconPart, 0.0f, Scaled(1.0f));
    clip->AddScaleKey(IconPart, 0.1f, Scaled(1.15f));
    clip->AddScaleKey(IconPart, 0.3f, Scaled(1.0f));
    return clip;
}

// A loss squeezes the amount in and wobbles it back.
std::shared_ptr<const engine::AnimationClip> SpendClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Spend", 0.3f, false);
    clip->AddScaleKey(AmountPart, 0.0f, Scaled(1.0f));
    clip->AddScaleKey(AmountPart, 0.06f, {0.8f, 1.1f, 1.0f});
    clip->AddScaleKey(AmountPart, 0.12f, {1.1f, 0.85f, 1.0f});
    clip->AddScaleKey(AmountPart, 0.18f, {0.9f, 1.05f, 1.0f});
    clip->AddScaleKey(AmountPart, 0.3f, Scaled(1.0f));
    return clip;
}

// The rest pose, held while a count runs.
std::shared_ptr<const engine::AnimationClip> EmptyClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Empty", 0.0f, false);
    clip->AddScaleKey(AmountPart, 0.0f, Scaled(1.0f));
    clip->AddScaleKey(IconPart, 0.0f, Scaled(1.0f));
    return clip;
}

void BuildCounter(engine::SceneObject& root) {
    // The counter fills its plate, which widens with the amount.
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, -10});

    engine::SceneObject* icon = engine::CreateObject(IconPart, &root.GetTransform());
    auto* iconRect = icon->AddComponent<engine::RectTransform>();
    iconRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    iconRect->SetPivot({0, 0.5f});
    iconRect->SetAnchoredPosition({10, 0});
    iconRect->SetSizeDelta({80, 80});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);

    engine::SceneObject* amount = engine::CreateObject(AmountPart, &root.GetTransform());
    auto* amountRect = amount->AddComponent<engine::RectTransform>();
    amountRect->SetAnchors({0, 0}, {1, 1});
    amountRect->SetSizeDelta({-120, 0});
    amountRect->SetAnchoredPosition({50, 0});
    auto* text = amount->AddComponent<engine::Text>();
    text->SetFontSize(56);
    text->SetShrinkToFit(true);
    text->SetBold(true);
    text->SetAlignment(engine::Text::Alignment::MiddleLeft);
    text->SetRaycastTarget(false);

    auto* animator = root.AddComponent<engine::VertexAnimator>();
    animator->AddClip(EarnClip());
    animator->AddClip(SpendClip());
    animator->AddClip(EmptyClip());

    auto* counter = root.AddComponent<Kel::Managers::Menu::CurrencyUI>();
    counter->currencyAmountText = text;
    counter->currencyImage = image;
    counter->currencyAnimator = animator;
}

// The pool sets the kind and the return flag of every copy it makes.
void BuildFlyingIcon(engine::SceneObject& root) {
    root.AddComponent<engine::RectTransform>()->SetSizeDelta({80, 80});
    root.AddComponent<engine::Image>()->SetRaycastTarget(false);
    root.AddComponent<Kel::Managers::Pool::PoolElement>();
}

} // namespace

void AddCurrencyTemplates(AssetSources& sources) {
    sources.templates["CurrencyUI"] =
        std::make_shared<const engine::ObjectTemplate>("CurrencyUI", BuildCounter);
    // Copies start inactive: the pool hands them out by activating them.
    sources.templates["Currency"] =
        std::make_shared<const engine::ObjectTemplate>("Currency", BuildFlyingIcon, false);
}

} // namespace content
