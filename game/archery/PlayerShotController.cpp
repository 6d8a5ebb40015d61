/*
 * Turns a press, a hold and a release into a volley of arrows. ButtonDown starts a delay; when it
 * runs out, BeginAim picks a skill and sets buttonHold, and OnFrame then sweeps the target marker
 * and redraws the preview arc. A release or the end of the level goes through ButtonUpAction,
 * which fires only if buttonHold was set. ShotAction homes on enemies found in the target box or,
 * if it is empty, shoots at the marker, using the start positions that AddArcher and DeadArcher
 * maintain.
 */
#include "game/archery/PlayerShotController.h"

#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/MainManager.h"
#include "engine/animation/VertexAnimator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/timers/TimerManager.h"
#include "engine/tweens/Tweens.h"
#include "game/archery/ArcherAddController.h"
#include "game/archery/ArcherBlock.h"
#include "game/archery/ArrowController.h"
#include "game/archery/ArrowSkillsController.h"
#include "game/archery/ArrowTarget.h"
#include "game/archery/CharacterTimerCircle.h"
#include "game/archery/GameClassesReferences.h"
#include "game/archery/ShotCalculator.h"
#include "game/skills/Skills.h"
#include "services/AudioManager.h"
#include "services/HapticController.h"
#include "services/PoolingManager.h"

#include <algorithm>
#include <cstddef>

namespace Kel::Bowline {

using Managers::Audio::AudioID;
using Managers::Events::Callback;
using Managers::Pool::PoolID;

namespace {

// Where cleared preview spheres wait, out of sight behind the archers.
constexpr engine::Vector3 HiddenSpherePosition{0.0f, 0.0f, -50.0f};
constexpr float SpriteFadeSeconds = 0.1f;

} // namespace

void PlayerShotController::RegisterPlayerShotController() {
    Managers::Events::EventManager* bus = Managers::MainManager::Instance()->EventManager();
    ENGINE_REQUIRE(bus, "PlayerShotController.RegisterPlayerShotController: there is no event bus");
    bus->Register(EventTypes::ButtonDown, Callback::Of<&PlayerShotController::ButtonDown>(*this),
                  true);
    bus->Register(EventTypes::ButtonUp, Callback::Of<&PlayerShotController::ButtonUp>(*this), true);
    // Winning and losing end the aim in the same way, so both events share one handler.
    bus->Register(EventTypes::LevelSuccess, Callback::Of<&PlayerShotController::EndGame>(*this),
                  true);
    bus->Register(EventTypes::LevelFail, Callback::Of<&PlayerShotController::EndGame>(*this), true);
}

void PlayerShotController::OnStart() {
    hapticController = Utility::HapticController::Instance();
    Managers::MainManager* main = Managers::MainManager::Instance();
    audioManager = main->AudioManager();
    poolingManager = main->PoolingManager();
    if (GameClassesReferences* registry = GameClassesReferences::Instance.Get()) {
        shotCalculator = registry->ShotCalculator;
        arrowSkillsController = registry->ArrowSkillsController;
        archerAddController = registry->ArcherAddController;
    } else {
        // The start goes on without the registry; the methods that use these three references test
        // them first.
        engine::Log::Error("PlayerShotController: the level has no GameClassesReferences");
    }

    // GetTargetEnemy needs exactly this size and returns null for any other.
    targetEnemyBases.assign(TargetSlotCount, engine::Ref<ArrowTarget>());

    trajectorySpheres.clear();
    Managers::PoolingManager* pools = poolingManager.Get();
    ENGINE_REQUIRE(pools, "PlayerShotController: there is no pooling manager for the preview");
    // One sphere for each point of the arc, taken once here and afterwards only moved and scaled.
    for (std::int32_t i = 0; i < shotResolutiton; ++i) {
        engine::SceneObject* sphere =
            pools->GetObjectById(PoolID::TrajectorySphere, engine::Vector3::Zero());
        ENGINE_REQUIRE(sphere, "PlayerShotController: the pool has no TrajectorySphere");
        sphere->GetTransform().SetParent(&GetTransform());
        trajectorySpheres.emplace_back(sphere->GetTransform());
    }
    // Taken at the origin, which lies among the archers: out of sight until the first aim.
    CloseLineRenderer();
}

void PlayerShotController::OnFrame() {
    if (!buttonHold || endGame)
        return;
    // Drawn before the marker moves, so the arc leads to where the marker stood at the start of
    // the frame.
    DrawMainTrajectory();
    MoveToPlayerTarget(engine::Runtime::Current().GetTime().Delta());
}

void PlayerShotController::OnDisable() {
    // Without this, a controller switched off during the delay could still begin to aim.
    holdDispose.Dispose();
}

void PlayerShotController::ButtonDown(const Managers::Events::EventArgs* /*args*/) {
    if (endGame)
        return;
    CloseLineRenderer();
    // The ring runs as long as the delay below, so it is full when the aim begins.
    if (CharacterTimerCircle* ring = characterTimerCircle.Get())
        ring->StartTimer(HoldDuration);
    // A second press restarts the wait; two timers left running would each call BeginAim.
    holdDispose.Dispose();
    engine::Ref<PlayerShotController> self(this);
    holdDispose = engine::Runtime::Current().Timers().After(
        HoldDuration,
        [self] {
            if (PlayerShotController* controller = self.Get())
                controller->BeginAim();
        },
        &Owner());
}

void PlayerShotController::BeginAim() {
    if (Managers::AudioManager* audio = audioManager.Get())
        audio->PlayAudio(AudioID::Stretch);
    if (Utility::HapticController* haptics = hapticController.Get())
        haptics->Vibrate(Utility::HapticKind::SoftImpact);
    // Each aim starts its sweep from rest, and MoveToPlayerTarget builds the speed up again.
    targetAreaSpeedMultiplier = 0.0f;
    // The marker goes back to the near end at height 0 and keeps its x, so each aim sweeps out
    // from the same depth.
    if (engine::Transform* marker = shotTargetPoint.Get(); marker && startTargetPosition) {
        const engine::Vector3 at = marker->Position();
        marker->SetPosition({at.x, 0.0f, startTargetPosition->Position().z});
    }
    for (const engine::Ref<engine::VertexAnimator>& animator : playerArcherAnimators)
        if (engine::VertexAnimator* archer = animator.Get())
            archer->Restart("ArcherStrecth");
    FadeSprite(spriteOpenColor);
    // Picked once per aim and kept until the release, so the arrows of one volley carry the same
    // skill.
    GetArrowSkill();
    // From here on OnFrame draws and sweeps, and a release fires.
    buttonHold = true;
}

void PlayerShotController::ButtonUp(const Managers::Events::EventArgs* /*args*/) {
    if (!endGame)
        ButtonUpAction();
}

void PlayerShotController::EndGame(const Managers::Events::EventArgs* /*args*/) {
    // Later presses and releases are ignored, but an aim in progress still fires through the call
    // below.
    endGame = true;
    ButtonUpAction();
}

void PlayerShotController::ButtonUpAction() {
    // A release during the delay cancels it, so a short tap ends at the buttonHold test below
    // without a shot.
    holdDispose.Dispose();
    if (CharacterTimerCircle* ring = characterTimerCircle.Get())
        ring->StopTimer();
    // This also prevents a second volley when the level ends after a release, because the first
    // pass has already cleared buttonHold.
    if (!buttonHold)
        return;
    if (Managers::AudioManager* audio = audioManager.Get()) {
        audio->StopAudio(AudioID::Stretch);
        audio->PlayAudio(AudioID::Release);
        audio->PlayAudio(AudioID::Fly);
    }
    if (Utility::HapticController* haptics = hapticController.Get())
        haptics->Vibrate(Utility::HapticKind::SoftImpact);
    // Set before ShotAction, so the volley leaves with 3 whatever height the preview had reached:
    // a shot at the marker hops 4 high and a homing one 4.35.
    shotMaxHeight = 3.0f;
    buttonHold = false;
    CloseLineRenderer();
    ShotAction();
    FadeSprite(spriteCloseColor);
}

// Samples the arc at shotResolutiton moments spaced evenly in time, leaving out the start and
// ending on the aim point. With 4 points and a flight of 1 s these are 0.25, 0.5, 0.75 and 1 s. A
// resolution of zero or less gives an empty list.
std::vector<engine::Vector3>
PlayerShotController::GetTrajectoryPositions(engine::Vector3 startPosition,
                                             float appendEndZPosition) {
    std::vector<engine::Vector3> points;
    const ShotCalculator* calculator = shotCalculator.Get();
    const engine::Transform* marker = shotTargetPoint.Get();
    ENGINE_REQUIRE_OR(calculator && marker,
                      "PlayerShotController.GetTrajectoryPositions: needs the ShotCalculator and "
                      "the target marker",
                      points);
    const engine::Vector3 aim =
        marker->Position() + engine::Vector3{0.0f, 0.0f, appendEndZPosition};
    const LaunchData launch = calculator->CalculateLaunchData(startPosition, aim, shotMaxHeight);
    const auto count = static_cast<std::size_t>(std::max<std::int32_t>(shotResolutiton, 0));
    points.reserve(count);
    for (std::size_t i = 1; i <= count; ++i) {
        const float time = launch.timeToTarget * static_cast<float>(i) / static_cast<float>(count);
        points.push_back(launch.PositionAt(startPosition, time, ShotCalculator::GravityY()));
    }
    return points;
}

void PlayerShotController::DrawMainTrajectory() {
    const engine::Transform* start = mainTrajectoryStartPoint.Get();
    ENGINE_REQUIRE(start, "PlayerShotController: the preview has no start point");
    mainTrajectoryPositions = GetTrajectoryPositions(start->Position(), 0.0f);
    // The lists can differ in length: when the arc cannot be computed it comes back empty, and no
    // sphere is moved.
    const std::size_t count = std::min(trajectorySpheres.size(), mainTrajectoryPositions.size());
    const auto resolution = static_cast<float>(shotResolutiton);
    for (std::size_t i = 0; i < count; ++i) {
        engine::Transform* sphere = trajectorySpheres[i].Get();
        if (!sphere)
            continue;
        sphere->SetPosition(mainTrajectoryPositions[i]);
        // The dots shrink towards the target: full size at the start, 1/N at the end.
        const float scale = (resolution - static_cast<float>(i)) / resolution;
        sphere->SetLocalScale({scale, scale, scale});
    }
}

// Moves the marker one step between the near and the far end. The end is tested with the depth
// before the step, so the marker can pass it by up to one step; the frame that turns the direction
// does not move the marker.
void PlayerShotController::MoveToPlayerTarget(float deltaTime) {
    engine::Transform* marker = shotTargetPoint.Get();
    const engine::Transform* nearEnd = startTargetPosition.Get();
    const engine::Transform* farEnd = endTargetPosition.Get();
    ENGINE_REQUIRE(marker && nearEnd && farEnd,
                   "PlayerShotController: the marker or an end of its sweep is missing");
    const float z = marker->Position().z;
    if (targetLineDirectionForward) {
        // The arc rises by 1 unit per second on the way out and sinks at the same rate on the way
        // back, so going from 3 down to 0.5 takes 2.5 s.
        if (shotMaxHeight < 3.0f)
            shotMaxHeight += deltaTime;
        if (z < farEnd->Position().z) {
            // Closes a share of the gap to full speed each frame. With frames of 0.02 s the share
            // is 0.1, and the multiplier goes 0, 0.1, 0.19, 0.271. The clamp keeps a frame longer
            // than 0.2 s from overshooting 1.
            targetAreaSpeedMultiplier +=
                (1.0f - targetAreaSpeedMultiplier) * std::clamp(5.0f * deltaTime, 0.0f, 1.0f);
            marker->Translate(
                {0.0f, 0.0f, shotTargetSpeed * targetAreaSpeedMultiplier * deltaTime});
        } else {
            targetLineDirectionForward = false;
        }
    } else {
        if (shotMaxHeight > 0.5f)
            shotMaxHeight -= deltaTime;
        // The way back runs at full speed, without the multiplier. If the last aim ended on the
        // way back, the new one starts at the near end, and its first frame only turns the
        // direction forward.
        if (z > nearEnd->Position().z)
            marker->Translate({0.0f, 0.0f, -shotTargetSpeed * deltaTime});
        else
            targetLineDirectionForward = true;
    }
}

void PlayerShotController::CloseLineRenderer() {
    if (engine::LineRenderer* line = mainTrajectory.Get()) {
        line->SetPositionCount(1);
        line->SetPosition(0, engine::Vector3::Zero());
        line->SetPositionCount(
            static_cast<std::size_t>(std::max<std::int32_t>(shotResolutiton, 0)));
    }
    // The spheres stay with this controller between aims, so they are moved out of sight and not
    // given back to the pool.
    for (const engine::Ref<engine::Transform>& sphere : trajectorySpheres)
        if (engine::Transform* placed = sphere.Get())
            placed->SetPosition(HiddenSpherePosition);
}

void PlayerShotController::FadeSprite(engine::Color targetColor) {
    // Two running fades would both write the colour. The new one starts from the colour reached so
    // far, so an interrupted fade goes on without a jump.
    spriteRendererColorTween.Kill();
    spriteRendererOpenTween.Kill();
    engine::SpriteRenderer* sprite = targetLineSpriteRenderer.Get();
    if (!sprite)
        return;
    // The callbacks hold a Ref and test it at each step, because the sprite may be gone before the
    // fade ends.
    engine::Ref<engine::SpriteRenderer> target(sprite);
    spriteRendererColorTween =
        engine::Tweens::To(
            [target] {
                engine::SpriteRenderer* renderer = target.Get();
                return renderer ? renderer->Colour() : engine::Color::Clear();
            },
            [target](engine::Color colour) {
                if (engine::SpriteRenderer* renderer = target.Get())
                    renderer->SetColour(colour);
            },
            targetColor, SpriteFadeSeconds)
            .SetEase(engine::Ease::InOutSine)
            .SetLink(sprite->Owner());
}

// Firing and targeting -------------------------------------------------------------------------

std::vector<engine::Vector3>* PlayerShotController::RowOf(const ArcherBlock& archerBlock) {
    // Returns the list itself, so that callers change it in place; a value outside the four rows
    // gives null.
    switch (archerBlock.ArcherBlockArea) {
    case ArcherBlockArea::Front:
        return &frontShotStartPositions;
    case ArcherBlockArea::Mid:
        return &midShotStartPositions;
    case ArcherBlockArea::Back:
        return &backShotStartPositions;
    case ArcherBlockArea::First:
        return &firstShotStartPositions;
    }
    return nullptr;
}

// Calls `visit` with each start position and its row's depth offset. The order matters for homing
// volleys, where each visit takes the next target: the mid row is served first and the First row
// last.
template <class Visit>
void PlayerShotController::ForEachShooterInVolleyOrder(Visit&& visit) const {
    for (const engine::Vector3& start : midShotStartPositions)
        visit(start, 0.0f);
    for (const engine::Vector3& start : frontShotStartPositions)
        visit(start, 1.0f);
    for (const engine::Vector3& start : backShotStartPositions)
        visit(start, -1.0f);
    for (const engine::Vector3& start : firstShotStartPositions)
        visit(start, 2.0f);
}

void PlayerShotController::AddArcher(ArcherBlock& archerBlock) {
    std::vector<engine::Vector3>* row = RowOf(archerBlock);
    const engine::Transform* start = archerBlock.ShotStartPosition.Get();
    ENGINE_REQUIRE(row && start, "PlayerShotController.AddArcher: the archer has no row or no "
                                 "ShotStartPosition");
    // Stores a copy of the position, not the transform, so arrows keep leaving from this point
    // even if the archer moves later.
    row->push_back(start->Position());
    // The animators share one list for the four rows, since the archers draw and release together.
    playerArcherAnimators.push_back(archerBlock.ArcherAnimator);
}

void PlayerShotController::DeadArcher(ArcherBlock& archerBlock) {
    std::vector<engine::Vector3>* row = RowOf(archerBlock);
    const engine::Transform* start = archerBlock.ShotStartPosition.Get();
    ENGINE_REQUIRE(row && start, "PlayerShotController.DeadArcher: the archer has no row or no "
                                 "ShotStartPosition");
    const engine::Vector3 point = start->Position();
    // Compares the coordinates exactly, so ShotStartPosition must still be where AddArcher read it
    // for the entry to be found.
    const auto shooter = std::find_if(row->begin(), row->end(), [point](engine::Vector3 entry) {
        return entry.x == point.x && entry.y == point.y && entry.z == point.z;
    });
    // Removes a single entry, so another archer stored at the same point keeps its own. Without a
    // match the row stays as it is.
    if (shooter != row->end())
        row->erase(shooter);
    const auto animator = std::find(playerArcherAnimators.begin(), playerArcherAnimators.end(),
                                    archerBlock.ArcherAnimator);
    if (animator != playerArcherAnimators.end())
        playerArcherAnimators.erase(animator);
}

void PlayerShotController::GetArrowSkill() {
    ArrowSkillsController* skills = arrowSkillsController.Get();
    // Written at each aim, so no skill carries over from the last volley; empty means plain
    // arrows.
    targetArrowSkill = skills ? skills->GetArrowSkills() : nullptr;
    if (Skills* skill = targetArrowSkill.Get())
        if (ArcherAddController* archers = archerAddController.Get())
            archers->OpenSpecificArrowParticle(*skill);
}

void PlayerShotController::ShotAction() {
    for (const engine::Ref<engine::VertexAnimator>& animator : playerArcherAnimators)
        if (engine::VertexAnimator* archer = animator.Get())
            archer->Restart("ArcherThrow");
    // Searched at the release, so the targets are the enemies in the box now and not those present
    // when the aim began.
    FindEnemy();
    if (targetEnemyFind)
        PreciseArrowShot();
    else
        StandartArrowShot();
    // The skill hears of the shot only after the arrows have been launched, since each arrow is
    // handed the skill at its launch.
    if (Skills* skill = targetArrowSkill.Get()) {
        if (ArcherAddController* archers = archerAddController.Get())
            archers->CloseSpecificArrowParticle();
        skill->SkillFired();
    }
}

void PlayerShotController::FindEnemy() {
    // Sharing out starts again at the first slot for each volley.
    enemyCounter = 0;
    enemyColliders.clear();
    const engine::Transform* box = referanceOverlabBoxCube.Get();
    ENGINE_REQUIRE(box, "PlayerShotController.FindEnemy: there is no target box");
    engine::PhysicsWorld& physics = engine::Runtime::Current().Physics();
    // Enemies moved since the last physics step are found where they stand now.
    physics.SyncTransforms();
    // The box object's scale is its full size, while the query takes half of it: a scale of (4, 2,
    // 10) becomes (2, 1, 5).
    const std::vector<engine::Collider*> found = physics.OverlapBox(
        box->Position(), box->LocalScale() * 0.5f, box->Rotation(), enemyLayerMask);
    if (found.empty()) {
        targetEnemyFind = false;
        return;
    }
    targetEnemyFind = true;
    enemyColliders.assign(found.begin(), found.end());
    if (targetEnemyBases.size() != TargetSlotCount)
        targetEnemyBases.assign(TargetSlotCount, engine::Ref<ArrowTarget>());
    // Colliders beyond the last slot are not aimed at. Slots left over are cleared, so no target
    // of an earlier volley remains and GetTargetEnemy can tell where the list ends. The slots
    // follow colliders, so an enemy with two of them in the box takes two slots.
    for (std::size_t i = 0; i < TargetSlotCount; ++i)
        targetEnemyBases[i] =
            i < found.size() ? found[i]->Owner().GetComponentInParent<ArrowTarget>() : nullptr;
}

// Deals out targets in turn, one per call, and moves enemyCounter on.
ArrowTarget* PlayerShotController::GetTargetEnemy() {
    if (targetEnemyBases.size() != TargetSlotCount)
        return nullptr;
    // An empty slot sends the count back to the start: with targets in slots 0 to 2 and slot 3
    // empty, five shooters get 0, 1, 2, 0, 1. When no slot is empty, the remainder does the
    // wrapping.
    if (!targetEnemyBases[static_cast<std::size_t>(enemyCounter % TargetSlotCount)])
        enemyCounter = 0;
    ArrowTarget* enemy =
        targetEnemyBases[static_cast<std::size_t>(enemyCounter % TargetSlotCount)].Get();
    ++enemyCounter;
    return enemy;
}

void PlayerShotController::PreciseArrowShot() {
    ForEachShooterInVolleyOrder([this](engine::Vector3 start, float /*rowDepth*/) {
        ArrowTarget* enemy = GetTargetEnemy();
        if (!enemy) {
            // A collider on the enemy layers that belongs to no enemy: nothing to home on.
            engine::Log::Error("PlayerShotController: a collider in the target box belongs to no "
                               "enemy; its arrow is not fired");
            return;
        }
        ArrowShot(start, *enemy);
    });
}

void PlayerShotController::StandartArrowShot() {
    const engine::Transform* marker = shotTargetPoint.Get();
    ENGINE_REQUIRE(marker, "PlayerShotController.StandartArrowShot: there is no target marker");
    const engine::Vector3 aim = marker->Position();
    ForEachShooterInVolleyOrder([this, aim](engine::Vector3 start, float rowDepth) {
        // The arrow keeps its shooter's x and so flies straight ahead. With the marker at depth
        // 10, a front-row shooter at x = -2 aims at x = -2, depth 11.
        ArrowShot(start, engine::Vector3{start.x, aim.y, aim.z + rowDepth});
    });
}

namespace {

// An arrow from the pool at the shooting point, scaled to nothing so that it grows in.
ArrowController* TakeArrow(Managers::PoolingManager* pools, engine::Vector3 shotStartPosition) {
    // A null result makes the caller drop this one arrow, and the volley goes on with the next
    // shooter.
    ENGINE_REQUIRE_OR(pools, "PlayerShotController: there is no pooling manager for arrows",
                      nullptr);
    engine::SceneObject* arrow = pools->GetObjectById(
        PoolID::Arrow, shotStartPosition, engine::Quaternion::Identity(), engine::Vector3::Zero());
    ENGINE_REQUIRE_OR(arrow, "PlayerShotController: the pool has no Arrow", nullptr);
    auto* controller = arrow->GetComponent<ArrowController>();
    ENGINE_REQUIRE_OR(controller, "PlayerShotController: a pooled Arrow has no ArrowController",
                      nullptr);
    return controller;
}

} // namespace

void PlayerShotController::ArrowShot(engine::Vector3 shotStartPosition,
                                     ArrowTarget& targetEnemyBase) {
    // Looked up before an arrow is taken, so an enemy without a hit point costs the pool nothing.
    engine::Transform* hitPoint = targetEnemyBase.GetPreciseTarget();
    ENGINE_REQUIRE(hitPoint, "PlayerShotController: an enemy in the target box has no "
                             "ArrowHitPoint");
    ArrowController* arrow = TakeArrow(poolingManager.Get(), shotStartPosition);
    if (!arrow)
        return;
    arrow->GetTransform().SetParent(nullptr);
    // With nothing appended the arrow flies for its plain jumpTime, and its damage stays the
    // configured one.
    arrow->PreciseShot(*hitPoint, shotMaxHeight, targetArrowSkill.Get(), 0.0f);
}

void PlayerShotController::ArrowShot(engine::Vector3 shotStartPosition,
                                     engine::Vector3 shotPosition) {
    ArrowController* arrow = TakeArrow(poolingManager.Get(), shotStartPosition);
    if (!arrow)
        return;
    // The three zeros mean no extra flight time, no extra size and no damage override.
    arrow->Shot(shotPosition, shotMaxHeight, targetArrowSkill.Get(), 0.0f, 0.0f, 0.0f);
}

} // namespace Kel::Bowline
