/*
 * Builds the game's advertising objects and the shop's offers to watch an ad. Settings flow from
 * AdsData into an ads manager and one child object for each ad format, while analytics is a
 * component placed straight on the managers' object. The shop offers are made separately: a tag
 * next to each upgrade button and one coin plate under the row. A press goes through a Ref held by
 * the handler, which calls the upgrade button or the coin offer if it is still there.
 */
#include "content/AdsContent.h"

#include "ads/AdsManager.h"
#include "ads/AnalyticsSink.h"
#include "ads/BannerAD.h"
#include "ads/InterstitialAD.h"
#include "ads/RewardAD.h"
#include "ads/SDKManager.h"
#include "content/UiColours.h"
#include "content/UiParts.h"
#include "engine/math/Color.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradePanel.h"
#include "ui/CoinRewarded.h"

#include <string>
#include <utility>

namespace content {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

// Offers to watch an ad are orange, apart from the green of what money buys.
const Color Offer{0.95f, 0.5f, 0.16f, 1.0f};
const Color Coin{1.0f, 0.8f, 0.2f, 1.0f};
using UiColours::White;

constexpr Vector2 TagSize{150, 62};
// How far a tag reaches past its button's corner.
constexpr float TagOverhang = 14;
constexpr Vector2 CoinOfferSize{300, 96};
// Used as a negative y from the row's bottom edge, so the plate hangs 24 below the row.
constexpr float CoinOfferGap = 24;

// The member pointer picks one ad unit, and the same pick is applied to all four sets: passing the
// banner member copies the banner name of both test sets and both production sets. Format must
// have these four fields, or the template does not compile.
template <class Format>
Format* AddFormat(SceneObject& ads, const char* name, const AdsData& data,
                  std::string engine::AdUnitIds::*unit) {
    auto* format = engine::CreateObject(name, &ads.GetTransform())->AddComponent<Format>();
    format->TestIDAndorid = data.TestIDAndorid.*unit;
    format->TestIDIos = data.TestIDIos.*unit;
    format->AdsIDAndorid = data.AdsIDAndorid.*unit;
    format->AdsIDIos = data.AdsIDIos.*unit;
    return format;
}

// A rounded plate that takes the press.
template <class Press>
void MakeButton(SceneObject& object, Vector2 size, Press press) {
    AddPlate(object, size, size.y / 2, Offer);
    object.AddComponent<engine::Button>()->OnClick().Add(std::move(press));
}

// Beside its button rather than on it: the button's own group dims it while it cannot be
// bought, and the offer is what the player can still do.
void AddFreeTag(Kel::GameMechanics::IncrementalIdle::UpgradeButton& button) {
    const auto* rect = button.Owner().GetComponent<engine::RectTransform>();
    SceneObject* row = button.Owner().Parent();
    // Without a rectangle to measure or a parent to hold the tag, the button is left with no tag
    // and its rewardedObject is not touched.
    if (!rect || !row)
        return;
    const Vector2 size = rect->SizeDelta();
    // Goes from the pivot to the top right corner. A 200 by 100 button with a centred pivot at (0,
    // 0) has its corner at (100, 50), and the tag, whose own pivot is its top right, ends at (114,
    // 64).
    const Vector2 corner{rect->AnchoredPosition().x + size.x * (1 - rect->Pivot().x),
                         rect->AnchoredPosition().y + size.y * (1 - rect->Pivot().y)};
    // Only the lower anchor is read and used for both of the tag's anchors, which fits a button
    // that is not stretched between two anchors.
    const Vector2 anchor = rect->AnchorMin();
    SceneObject* tag =
        Ui(button.Owner().Name() + " Free", *row,
           {anchor, anchor, {corner.x + TagOverhang, corner.y + TagOverhang}, TagSize, {1, 1}});
    // The tag is the button's sibling, not its child, so it may still be there when the button is
    // gone; the check then makes the press do nothing.
    const engine::Ref<Kel::GameMechanics::IncrementalIdle::UpgradeButton> self = &button;
    MakeButton(*tag, TagSize, [self] {
        if (self)
            self->RewardedClick();
    });
    AddText(*Ui("Label", *tag, {0.5f, 0.5f}, {}, TagSize), "\u25B6 FREE", 30, White);
    // Shown by the button while the level is out of reach and a rewarded ad is ready.
    tag->SetActive(false);
    // As a sibling the tag is not found under the button, so the button has to be handed it.
    button.rewardedObject = tag;
}

CoinRewarded* AddCoinOffer(SceneObject& row) {
    SceneObject* object =
        Ui("Coin Offer", row, {{1, 0}, {1, 0}, {0, -CoinOfferGap}, CoinOfferSize, {1, 1}});
    auto* group = object->AddComponent<engine::CanvasGroup>();
    // Hidden by its alpha and not made inactive as the tags are, because CoinRewarded sits on this
    // same object.
    group->SetAlpha(0.0f); // until the first check finds an ad ready
    auto* offer = object->AddComponent<CoinRewarded>();
    const engine::Ref<CoinRewarded> self = offer;
    MakeButton(*object, CoinOfferSize, [self] {
        if (self)
            self->GetRewarded();
    });
    SceneObject* coin = Ui("Coin", *object, {0, 0.5f}, {54, 0}, {60, 60});
    AddImage(*coin, engine::SpriteFactory::Circle(30), Coin);
    // The amount is written into the label once, here; changing RewardedValue later does not reach
    // this text.
    AddText(*Ui("Amount", *object, {0.5f, 0.5f}, {38, 0}, {210, 80}),
            "+" + std::to_string(offer->RewardedValue) + " \u25B6", 44, White);
    return offer;
}

} // namespace

// Test and production units are both handed to every format; TestAds goes to the manager alone, so
// no choice between them is made here.
AdsManager* BuildAds(SceneObject& managers, const AdsData& data) {
    SceneObject* object = engine::CreateObject("Ads", &managers.GetTransform());
    auto* ads = object->AddComponent<AdsManager>();
    ads->TestAds = data.TestAds;
    ads->Banner = data.Banner;
    AddFormat<InterstitialAD>(*object, "Interstitial", data, &engine::AdUnitIds::interstitial);
    AddFormat<RewardAD>(*object, "Rewarded", data, &engine::AdUnitIds::rewarded);
    AddFormat<BannerAD>(*object, "Banner", data, &engine::AdUnitIds::banner);
    return ads;
}

Kel::Managers::SDKManager* AddAnalytics(SceneObject& managers,
                                        std::shared_ptr<Kel::Managers::AnalyticsSink> records) {
    auto* analytics = managers.AddComponent<Kel::Managers::SDKManager>();
    analytics->SetSink(std::move(records));
    return analytics;
}

// Empty entries in the button list are skipped. Call it once per shop: a second call would add
// another set of tags and another coin offer, with the buttons pointing at the newer tags.
CoinRewarded* AddRewardedOffers(Kel::GameMechanics::IncrementalIdle::UpgradePanel& shop) {
    for (const auto& button : shop.upgradeButtons)
        if (button)
            AddFreeTag(*button);
    return AddCoinOffer(shop.Owner());
}

} // namespace content
