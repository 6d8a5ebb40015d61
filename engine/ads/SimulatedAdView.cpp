/*
 * Draws the simulated network's banner and full-screen ad with ordinary UI objects. The whole
 * object tree is built once, hidden, when the component is created; after that Mirror polls the
 * network and copies its state into the tree, on enabling and on every late frame. Data flows one
 * way, from network to view, except for the close button, which passes its press to the network
 * and leaves the resulting change for the next Mirror to pick up.
 */
#include "engine/ads/SimulatedAdView.h"

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/LiveList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <optional>
#include <string>

namespace engine {

namespace {

constexpr Color PanelColour{0.05f, 0.06f, 0.09f, 1.0f};
constexpr Color CloseColour{0.25f, 0.27f, 0.32f, 1.0f};
constexpr Color BannerColour{0.86f, 0.87f, 0.9f, 1.0f};
constexpr Color BannerTextColour{0.2f, 0.22f, 0.27f, 1.0f};
constexpr float BannerHeight = 160.0f; // reference units, a standard banner on a phone
constexpr float CloseSize = 140.0f;
constexpr float CloseMargin = 40.0f;

// Anchors at opposite corners with no extra size make the object exactly as large as its parent.
RectTransform* Fill(SceneObject& object) {
    auto* rect = object.AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return rect;
}

Text* Label(const char* name, SceneObject& parent, std::string text, float fontSize, Color colour) {
    SceneObject* object = CreateObject(name, &parent.GetTransform());
    Fill(*object);
    auto* label = object->AddComponent<Text>();
    label->SetString(std::move(text));
    label->SetFontSize(fontSize);
    label->SetBold(true);
    label->SetColour(colour);
    label->SetRichText(false);
    // The panel or the button under it takes the pointer.
    label->SetRaycastTarget(false);
    return label;
}

// Anchors and pivot share the same edge, so the strip spans the full width and grows inwards: for
// Top, edge is 1 and the banner hangs 160 units down from the top.
void PlaceBanner(RectTransform& rect, BannerPosition position) {
    const float edge = position == BannerPosition::Top ? 1.0f : 0.0f;
    rect.SetAnchors({0, edge}, {1, edge});
    rect.SetPivot({0.5f, edge});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({0, BannerHeight});
}

// Mirror runs every frame, so this keeps SetActive for real changes only.
void SetActiveIfChanged(SceneObject& object, bool active) {
    if (object.ActiveSelf() != active)
        object.SetActive(active);
}

} // namespace

SimulatedAdNetwork* SimulatedAdView::Network() {
    Runtime* runtime = Runtime::TryCurrent();
    // The cast gives null for any other kind of network, which Mirror treats as nothing to show.
    return runtime ? dynamic_cast<SimulatedAdNetwork*>(&runtime->Ads()) : nullptr;
}

void SimulatedAdView::OnCreate() {
    Build();
}

void SimulatedAdView::OnEnable() {
    LiveList<SimulatedAdView>::Add(*this);
    if (Canvas* canvas = canvas_.Get())
        canvas->SetEnabled(true);
    // Catches up at once, so what the canvas shows is not left over from before it was disabled.
    Mirror();
}

void SimulatedAdView::OnDisable() {
    LiveList<SimulatedAdView>::Remove(*this);
    // A disabled canvas is neither drawn nor given the pointer.
    if (Canvas* canvas = canvas_.Get())
        canvas->SetEnabled(false);
}

void SimulatedAdView::OnLateFrame() {
    Mirror();
}

void SimulatedAdView::Build() {
    SceneObject* root = CreateObject("Ad Canvas", &Owner().GetTransform());
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortOrder(CanvasSortOrder);
    canvas->SetMatchWidthOrHeight(0.5f);
    canvas_ = canvas;

    // The banner first, so a full-screen ad draws over it.
    SceneObject* banner = CreateObject("Banner", &root->GetTransform());
    PlaceBanner(*banner->AddComponent<RectTransform>(), BannerPosition::Bottom);
    banner->AddComponent<Image>()->SetColour(BannerColour);
    Label("Banner Label", *banner, "Advertisement", 56.0f, BannerTextColour);
    // Parts start inactive, so nothing appears until Mirror finds something to show.
    banner->SetActive(false);
    banner_ = banner;

    SceneObject* panel = CreateObject("Full Screen Ad", &root->GetTransform());
    Fill(*panel);
    panel->AddComponent<Image>()->SetColour(PanelColour);

    title_ = Label("Title", *panel, "Advertisement", 64.0f, Color::White());
    auto* titleRect = title_->Owner().GetComponent<RectTransform>();
    // Label has already set the size delta to zero, so changing the anchors alone confines the
    // text to this band of the panel's height.
    titleRect->SetAnchors({0, 0.7f}, {1, 0.8f});

    countdown_ = Label("Countdown", *panel, "", 200.0f, Color::White());
    countdown_->Owner().GetComponent<RectTransform>()->SetAnchors({0, 0.4f}, {1, 0.6f});

    SceneObject* close = CreateObject("Close", &panel->GetTransform());
    auto* closeRect = close->AddComponent<RectTransform>();
    closeRect->SetAnchors({1, 1}, {1, 1});
    closeRect->SetPivot({1, 1});
    // Measured from the top right corner, where both anchor and pivot sit: the button covers the
    // span from 40 to 180 units in from each of the two edges.
    closeRect->SetAnchoredPosition({-CloseMargin, -CloseMargin});
    closeRect->SetSizeDelta({CloseSize, CloseSize});
    auto* closeImage = close->AddComponent<Image>();
    closeImage->SetSprite(SpriteFactory::Circle(CloseSize / 2));
    closeImage->SetColour(CloseColour);
    Label("Close Label", *close, "X", 80.0f, Color::White());
    auto* button = close->AddComponent<Button>();
    // The handler captures nothing and looks the network up at each press, so it holds no pointer
    // that could outlive the network or the view.
    button->OnClick().Add([] {
        if (SimulatedAdNetwork* network = Network())
            network->CloseShowingAd();
    });
    close->SetActive(false);
    close_ = button;

    panel->SetActive(false);
    panel_ = panel;
}

void SimulatedAdView::Mirror() {
    SceneObject* panel = panel_.Get();
    SceneObject* banner = banner_.Get();
    // Does nothing unless every part exists, so the code below can use them unchecked.
    if (!panel || !banner || !title_ || !countdown_ || !close_)
        return;
    SimulatedAdNetwork* network = Network();

    const std::optional<BannerPosition> bannerAt =
        network ? network->VisibleBannerPosition() : std::nullopt;
    // Placed before it is activated, so it does not appear at an old edge. The edge is set again
    // on each pass because a new banner may use the other one.
    if (bannerAt)
        PlaceBanner(*banner->GetComponent<RectTransform>(), *bannerAt);
    SetActiveIfChanged(*banner, bannerAt.has_value());

    const std::optional<ShowingAd> showing = network ? network->Showing() : std::nullopt;
    SetActiveIfChanged(*panel, showing.has_value());
    // Title, countdown and close button keep their last contents while the panel is hidden; they
    // are refreshed below as soon as an ad shows again.
    if (!showing)
        return;
    title_->SetString(showing->format == AdFormat::Rewarded ? "Rewarded advertisement"
                                                            : "Advertisement");
    // A hair of slack, so rounding in the clock never shows a second too many.
    const double seconds = std::ceil(showing->secondsRemaining - 1e-6);
    // With 4.2 seconds left this shows 5, and with 5.0000001 left it shows 5 rather than 6. At 0
    // the rounded value is not above 0, so the countdown is hidden.
    countdown_->SetString(std::to_string(static_cast<long long>(seconds)));
    SetActiveIfChanged(countdown_->Owner(), seconds > 0);
    SetActiveIfChanged(close_->Owner(), showing->closeAvailable);
}

} // namespace engine
