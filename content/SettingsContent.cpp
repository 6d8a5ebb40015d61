#include "content/SettingsContent.h"

#include "content/UiColours.h"
#include "content/UiParts.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/VertexAnimator.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "ui/GamePanel.h"
#include "ui/KelButton.h"
#include "ui/KelToggle.h"
#include "ui/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace content {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

using namespace UiColours;
const Color Row{0.18f, 0.21f, 0.33f, 1.0f};
const Color Track{0.07f, 0.08f, 0.13f, 1.0f};
const Color On{0.3f, 0.76f, 0.36f, 1.0f};
const Color Off{0.55f, 0.57f, 0.64f, 1.0f};
const Color CloseRed{0.95f, 0.36f, 0.3f, 1.0f};

// Over the end panels (20), under the circle (100).
constexpr int SortOrder = 30;
constexpr float FadeTime = 0.25f;

// The card and its rows, in reference units of the portrait canvas (1080 wide).
constexpr Vector2 CardSize{900, 930};
constexpr Vector2 RowSize{800, 140};
constexpr float FirstRow = -270;
constexpr float RowStep = 165;
constexpr Vector2 TrackSize{200, 96};
constexpr float KnobSide = 80;
// The knob's centre stands this far either side of the track's centre.
constexpr float KnobTravel = (TrackSize.x - TrackSize.y) / 2;

// A gear: a disc with eight square teeth and a hole, as signed distances in pixels.
std::shared_ptr<const engine::Sprite> Gear(int side) {
    auto texture = std::make_shared<engine::Texture>("settings_gear", side, side);
    const float centre = side / 2.0f;
    const float body = side * 0.31f;
    const float hole = side * 0.13f;
    const float toothHalfWidth = side * 0.075f;
    const float toothReach = side * 0.46f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float px = x + 0.5f - centre;
            const float py = y + 0.5f - centre;
            const float radius = std::sqrt(px * px + py * py);
            float shape = radius - body;
            for (int tooth = 0; tooth < 8; ++tooth) {
                const float angle = tooth * std::numbers::pi_v<float> / 4;
                // The point in the tooth's own frame: along it, and across it.
                const float along = px * std::cos(angle) + py * std::sin(angle);
                const float across = -px * std::sin(angle) + py * std::cos(angle);
                const float box = std::max(std::abs(across) - toothHalfWidth,
                                           std::abs(along - toothReach / 2) - toothReach / 2);
                shape = std::min(shape, box);
            }
            shape = std::max(shape, hole - radius);
            const float coverage = std::clamp(0.5f - shape, 0.0f, 1.0f);
            texture->SetPixel(x, y, {1, 1, 1, coverage});
        }
    texture->MarkChanged();
    return std::make_shared<const engine::Sprite>("settings_gear", std::move(texture));
}

// A button whose plate takes the pointer and punches its scale on a click.
template <class Press>
SceneObject* AddPunchButton(const std::string& name, SceneObject& parent, Vector2 anchor,
                            Vector2 position, Vector2 size, Color colour, Press press) {
    SceneObject* object = Ui(name, parent, anchor, position, size);
    AddPlate(*object, size, std::min(size.x, size.y) * 0.28f, colour);
    const engine::Ref<KelButton> punch = object->AddComponent<KelButton>();
    object->AddComponent<engine::Button>()->OnClick().Add([punch, press] {
        if (punch)
            punch->OnClick();
        press();
    });
    return object;
}

// One row: the switch's name on the left, the sliding toggle on the right. The track takes
// the pointer; the knob on it is drawn only.
KelToggle* AddToggleRow(SceneObject& card, const std::string& label, int index) {
    SceneObject* row = Ui(label + " Row", card, {0.5f, 1.0f},
                          {0, FirstRow - RowStep * static_cast<float>(index)}, RowSize);
    AddImage(*row, Rounded(RowSize, 40), Row);
    engine::Text* name =
        AddText(*Ui("Label", *row, {0.0f, 0.5f}, {290, 0}, {500, 100}), label, 52, White);
    name->SetAlignment(engine::Text::Alignment::MiddleLeft);

    SceneObject* track = Ui("Toggle", *row, {1.0f, 0.5f}, {-40 - TrackSize.x / 2, 0}, TrackSize);
    AddPlate(*track, TrackSize, TrackSize.y / 2, Track);
    auto* toggle = track->AddComponent<KelToggle>();
    SceneObject* knob = Ui("Knob", *track, {0.5f, 0.5f}, {}, {KnobSide, KnobSide});
    toggle->icon = AddImage(*knob, nullptr, White);
    toggle->activeSprite = engine::SpriteFactory::Circle(KnobSide / 2, On);
    toggle->passiveSprite = engine::SpriteFactory::Circle(KnobSide / 2, Off);
    toggle->enabledPosition = {KnobTravel, 0};
    toggle->disablePosition = {-KnobTravel, 0};
    return toggle;
}

// The card pops up as the panel opens and settles back as it closes.
engine::VertexAnimator* AddAnimations(SceneObject& panel) {
    auto* animator = panel.AddComponent<engine::VertexAnimator>();
    animator->SetUseRealTime(true);
    engine::AnimationClip open("Open", 0.3f, false);
    open.AddScaleKey("Card", 0.0f, engine::Vector3::One() * 0.8f);
    open.AddScaleKey("Card", 0.18f, engine::Vector3::One() * 1.04f);
    open.AddScaleKey("Card", 0.3f, engine::Vector3::One());
    animator->AddClip(std::move(open));
    engine::AnimationClip close("Close", 0.25f, false);
    close.AddScaleKey("Card", 0.0f, engine::Vector3::One());
    close.AddScaleKey("Card", 0.25f, engine::Vector3::One() * 0.85f);
    animator->AddClip(std::move(close));
    return animator;
}

} // namespace

SettingsPanel* BuildSettings(engine::Scene& scene, Kel::Managers::Menu::GamePanel& gamePanel) {
    SceneObject* canvas = scene.CreateObject("Settings Canvas");
    canvas->AddComponent<engine::Canvas>()->SetSortOrder(SortOrder);

    SceneObject* root = engine::CreateObject("Settings Panel", &canvas->GetTransform());
    auto* rect = root->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* group = root->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.0f);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    // The dim takes the pointer while the panel is up, so no press reaches the field.
    root->AddComponent<engine::Image>()->SetColour(Dim);
    auto* panel = root->AddComponent<SettingsPanel>();
    panel->appearTime = FadeTime;
    panel->disappearTime = FadeTime;

    SceneObject* card = Ui("Card", *root, {0.5f, 0.5f}, {0, 40}, CardSize);
    AddImage(*card, Rounded(CardSize, 60), Card);
    AddText(*Ui("Title", *card, {0.5f, 1.0f}, {0, -110}, {700, 120}), "SETTINGS", 90, Gold);
    panel->soundToggle = AddToggleRow(*card, "Sound", 0);
    panel->musicToggle = AddToggleRow(*card, "Music", 1);
    panel->vibToggle = AddToggleRow(*card, "Vibration", 2);
    panel->reducedMotionToggle = AddToggleRow(*card, "Reduced motion", 3);

    const engine::Ref<SettingsPanel> self = panel;
    SceneObject* close =
        AddPunchButton("Close", *card, {1.0f, 1.0f}, {-90, -90}, {120, 120}, CloseRed, [self] {
            if (self)
                self->Exit();
        });
    AddImage(*Ui("Mark", *close, {0.5f, 0.5f}, {}, {70, 70}), engine::SpriteFactory::Cross(70),
             White);
    panel->animator = AddAnimations(*root);

    // The gear on the game panel: top right, under the counters, facing the restart button.
    SceneObject* gear = AddPunchButton("Settings", gamePanel.Owner(), {1.0f, 1.0f}, {-100, -265},
                                       {130, 130}, Plate, [self] {
                                           if (self)
                                               self->Open();
                                       });
    AddImage(*Ui("Icon", *gear, {0.5f, 0.5f}, {}, {96, 96}), Gear(96), Pale);
    return panel;
}

} // namespace content
