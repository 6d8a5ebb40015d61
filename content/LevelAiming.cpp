/*
 * Builds the objects a level's aiming works with and hands them to one shot controller through its
 * public fields. The world-space parts are children of the controller's object: the moving marker,
 * the fixed ends of its sweep, the target box and the preview line. The timer ring is a separate
 * canvas under the root. Nothing here moves or fires; the code sets up the starting state, with
 * the aiming sprite clear and the ring empty.
 */
#include "content/LevelAiming.h"

#include "content/EnemyTemplates.h"
#include "content/LevelLayout.h"
#include "engine/math/Color.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "game/archery/CharacterTimerCircle.h"
#include "game/archery/PlayerShotController.h"

namespace content {

namespace {

// The marker crosses the whole sweep in about two seconds once it is up to speed.
constexpr float MarkerSpeed = 9.0f;
constexpr float AimSpriteSize = 1.6f;
constexpr engine::Color AimOpenColour{1.0f, 0.95f, 0.6f, 0.9f};
// The preview arc leaves from the middle of the archers at bow height.
constexpr engine::Vector3 PreviewStart{0.0f, 1.0f, LevelLayout::MidRowZ + 0.5f};
constexpr float TargetBoxHeight = 4.0f;
// The ring sits over the archers, a little above the bottom of the screen.
constexpr engine::Vector2 RingAnchor{0.5f, 0.3f};
constexpr float RingSize = 150.0f;

// The position is set in world space after parenting, so it holds wherever the parent stands.
engine::Transform& Marker(engine::SceneObject& parent, const char* name, engine::Vector3 position) {
    engine::SceneObject* object = engine::CreateObject(name, &parent.GetTransform());
    object->GetTransform().SetPosition(position);
    return object->GetTransform();
}

// Two rings of the same shape lie on each other: a dark one as the track and a yellow one that is
// filled over it to show the progress.
Kel::Bowline::CharacterTimerCircle* AddTimerRing(engine::SceneObject& root) {
    engine::SceneObject* canvas = engine::CreateObject("Timer Ring Canvas", &root.GetTransform());
    canvas->AddComponent<engine::Canvas>()->SetSortOrder(2);
    engine::SceneObject* ring = engine::CreateObject("Timer Ring", &canvas->GetTransform());
    auto* rect = ring->AddComponent<engine::RectTransform>();
    // With both anchors on one point the size delta is the ring's whole size, 150 by 150, and does
    // not grow with the canvas.
    rect->SetAnchors(RingAnchor, RingAnchor);
    rect->SetSizeDelta({RingSize, RingSize});
    auto* back = ring->AddComponent<engine::Image>();
    back->SetSprite(engine::SpriteFactory::Ring(48.0f, 64.0f, {1, 1, 1, 1}));
    back->SetColour({0.1f, 0.1f, 0.15f, 0.45f});
    back->SetRaycastTarget(false);

    engine::SceneObject* fill = engine::CreateObject("Fill", &ring->GetTransform());
    auto* fillRect = fill->AddComponent<engine::RectTransform>();
    // The fill stretches over its parent, so resizing the ring resizes both images together.
    fillRect->SetAnchors({0, 0}, {1, 1});
    fillRect->SetSizeDelta({0, 0});
    auto* fillImage = fill->AddComponent<engine::Image>();
    fillImage->SetSprite(engine::SpriteFactory::Ring(48.0f, 64.0f, {1, 1, 1, 1}));
    fillImage->SetColour({1.0f, 0.9f, 0.35f, 1});
    // The fill amount is meaningful only for the Filled type: it then sets how much of the circle
    // is drawn, starting from the top. At 0 just the dark track shows.
    fillImage->SetType(engine::Image::Type::Filled);
    fillImage->SetFillMethod(engine::Image::FillMethod::Radial360);
    fillImage->SetFillOrigin(engine::Image::FillOrigin::Top);
    fillImage->SetFillAmount(0.0f);
    fillImage->SetRaycastTarget(false);

    auto* circle = ring->AddComponent<Kel::Bowline::CharacterTimerCircle>();
    circle->progressCircle = fillImage;
    circle->scaleDuration = 0.12f;
    return circle;
}

} // namespace

Kel::Bowline::PlayerShotController* BuildLevelAiming(engine::SceneObject& root) {
    engine::SceneObject* object =
        engine::CreateObject("Player Shot Controller", &root.GetTransform());
    auto* shots = object->AddComponent<Kel::Bowline::PlayerShotController>();
    shots->shotTargetSpeed = MarkerSpeed;
    // Limits the controller's searches to the enemy layer, so the ground and the archers are not
    // taken for targets.
    shots->enemyLayerMask = engine::LayerMask::Of({EnemyLayer});

    // The marker starts on the near end of its sweep. The two ends are separate children of the
    // controller's object and not of the marker; otherwise they would travel along with it.
    engine::Transform& marker =
        Marker(*object, "Shot Target", {0.0f, 0.0f, LevelLayout::SweepNearZ});
    shots->shotTargetPoint = &marker;
    shots->startTargetPosition =
        &Marker(*object, "Sweep Start", {0.0f, 0.0f, LevelLayout::SweepNearZ});
    shots->endTargetPosition = &Marker(*object, "Sweep End", {0.0f, 0.0f, LevelLayout::SweepFarZ});

    // A ring lying on the grass under the marker, seen only while aiming.
    engine::SceneObject* aim = engine::CreateObject("Aim Sprite", &marker);
    // Lifted by 0.05 so that it does not fight with the ground for the same depth, and turned by
    // 90 degrees about x to lie flat. As a child of the marker it follows the sweep by itself.
    aim->GetTransform().SetLocalPosition({0.0f, 0.05f, 0.0f});
    aim->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto* sprite = aim->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::SpriteFactory::Ring(40.0f, 64.0f, {1, 1, 1, 1}));
    sprite->SetSize({AimSpriteSize, AimSpriteSize});
    // Starts in the same clear colour as spriteCloseColor, so the sprite is hidden before the
    // first aim.
    sprite->SetColour(engine::Color::Clear());
    shots->targetLineSpriteRenderer = sprite;
    shots->spriteOpenColor = AimOpenColour;
    shots->spriteCloseColor = engine::Color::Clear();

    // The centre is at half the height, so a box 4 high reaches from 0 to 4 and stands on the
    // ground.
    engine::Transform& box = Marker(*object, "Target Box",
                                    {0.0f, TargetBoxHeight * 0.5f, LevelLayout::TargetBoxCentreZ});
    // The object has no collider or mesh: its position and scale alone carry the box's centre and
    // full size, which is why the half width is doubled.
    box.SetLocalScale(
        {LevelLayout::FieldHalfWidth * 2.0f, TargetBoxHeight, LevelLayout::TargetBoxDepth});
    shots->referanceOverlabBoxCube = &box;

    shots->mainTrajectoryStartPoint = &Marker(*object, "Preview Start", PreviewStart);
    // Only ever cleared by the shot controller, to a line of no length, which draws nothing.
    engine::SceneObject* line = engine::CreateObject("Main Trajectory", &object->GetTransform());
    auto* trajectory = line->AddComponent<engine::LineRenderer>();
    trajectory->SetUseWorldSpace(true);
    trajectory->SetWidth(0.08f);
    trajectory->SetColour({1.0f, 1.0f, 1.0f, 0.8f});
    shots->mainTrajectory = trajectory;

    // Hung under the level's root and not under the controller, since the ring belongs to a screen
    // canvas and the controller to the world.
    shots->characterTimerCircle = AddTimerRing(root);
    return shots;
}

} // namespace content
