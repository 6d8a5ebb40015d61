#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Component.h"
#include "engine/timers/Subscription.h"
#include "engine/tweens/Tween.h"

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
class LineRenderer;
class SpriteRenderer;
class Transform;
class VertexAnimator;
} // namespace engine

namespace Kel::Managers {
class AudioManager;
class PoolingManager;
namespace Events {
class EventArgs;
}
} // namespace Kel::Managers

namespace Kel::Utility {
class HapticController;
}

namespace Kel::Bowline {

class ArcherAddController;
class ArcherBlock;
class Skills;
class ArrowSkillsController;
class ArrowTarget;
class CharacterTimerCircle;
class ShotCalculator;

/// The level's aiming and firing. A press fills the timer ring for 0.25 s; then the archers
/// draw, the marker sweeps forward and back across the field and a dotted arc of shrinking
/// spheres is drawn to it every frame. The release fires every live archer's arrow: homing on
/// the enemies inside the target box, or straight down each archer's lane to the marker's
/// depth when the box is empty.
class PlayerShotController : public engine::Component {
public:
    /// Most enemies one volley shares out.
    static constexpr int TargetSlotCount = 12;
    /// Seconds a press takes to turn into a hold.
    static constexpr float HoldDuration = 0.25f;

    /// Where the live archers of each row shoot from, in the order they were added.
    std::vector<engine::Vector3> frontShotStartPositions;
    std::vector<engine::Vector3> midShotStartPositions;
    std::vector<engine::Vector3> backShotStartPositions;
    std::vector<engine::Vector3> firstShotStartPositions;
    /// The target marker.
    engine::Ref<engine::Transform> shotTargetPoint;
    /// Their z coordinates are the near and far ends of the marker's sweep.
    engine::Ref<engine::Transform> startTargetPosition;
    engine::Ref<engine::Transform> endTargetPosition;
    /// Apex of the preview arc above its start; drifts while holding, 3 again at release.
    float shotMaxHeight = 3.0f;
    /// Points per arc and number of preview spheres.
    std::int32_t shotResolutiton = 30;
    /// Marker speed, world units per second.
    float shotTargetSpeed = 2.0f;
    /// The layers the target box looks for enemies on.
    engine::LayerMask enemyLayerMask;
    /// The target box: centre at its world position, size its local scale, turned as it is.
    engine::Ref<engine::Transform> referanceOverlabBoxCube;
    /// The aiming sprite, faded to the open colour while aiming and to the close colour after.
    engine::Ref<engine::SpriteRenderer> targetLineSpriteRenderer;
    engine::Color spriteOpenColor = engine::Color::White();
    engine::Color spriteCloseColor = engine::Color::Clear();
    engine::Ref<CharacterTimerCircle> characterTimerCircle;
    /// The main preview line; only ever cleared here.
    engine::Ref<engine::LineRenderer> mainTrajectory;
    /// Where the preview arc starts.
    engine::Ref<engine::Transform> mainTrajectoryStartPoint;
    engine::Tween spriteRendererOpenTween;
    engine::Tween spriteRendererColorTween;
    /// The aim phase is running.
    bool buttonHold = false;
    /// From the registry on the first frame.
    engine::Ref<ShotCalculator> shotCalculator;
    engine::Ref<ArrowSkillsController> arrowSkillsController;
    /// The preview arc computed last.
    std::vector<engine::Vector3> mainTrajectoryPositions;
    /// From the main manager on the first frame.
    engine::Ref<Managers::PoolingManager> poolingManager;
    /// What the last target search found.
    std::vector<engine::Ref<engine::Collider>> enemyColliders;
    /// The enemies a precise volley shares out; TargetSlotCount slots from the first frame.
    std::vector<engine::Ref<ArrowTarget>> targetEnemyBases;
    /// The next slot to hand out.
    std::int32_t enemyCounter = 0;
    /// The last search found something.
    bool targetEnemyFind = false;
    /// The animators of the live archers, in the order they were added.
    std::vector<engine::Ref<engine::VertexAnimator>> playerArcherAnimators;
    /// The pending hold-start timer.
    engine::Subscription holdDispose;
    /// The marker is sweeping towards larger z; kept from one hold to the next.
    bool targetLineDirectionForward = true;
    /// The level has ended: presses and releases are ignored.
    bool endGame = false;
    /// The elemental arrow skill of the volley being aimed; kept until the next aim phase.
    engine::Ref<Skills> targetArrowSkill;
    /// The preview spheres, taken from the pool on the first frame and kept under this object.
    std::vector<engine::Ref<engine::Transform>> trajectorySpheres;
    /// Ramp of the marker's forward speed, 0 to 1.
    float targetAreaSpeedMultiplier = 0.0f;
    engine::Ref<Utility::HapticController> hapticController;
    engine::Ref<Managers::AudioManager> audioManager;
    engine::Ref<ArcherAddController> archerAddController;

    /// Subscribes ButtonDown, ButtonUp, and EndGame to LevelSuccess and LevelFail, all dropped
    /// again at the level's end.
    void RegisterPlayerShotController();
    /// A press: clears the preview and starts the ring; the aim phase begins 0.25 s later.
    void ButtonDown(const Managers::Events::EventArgs* args);
    /// A release: fires the volley if the aim phase had begun.
    void ButtonUp(const Managers::Events::EventArgs* args);
    /// The level is over: a volley being aimed is fired now, later input is ignored.
    void EndGame(const Managers::Events::EventArgs* args);
    /// The preview arc from `startPosition` to the marker pushed `appendEndZPosition` along z:
    /// shotResolutiton points evenly spaced in time, the start left out, the aim point last.
    std::vector<engine::Vector3> GetTrajectoryPositions(engine::Vector3 startPosition,
                                                        float appendEndZPosition);

    /// An archer joins the volley (placed, bought or revived): its shooting point, as it is
    /// now, goes to the end of its row's list and its animator to the end of the animators.
    void AddArcher(ArcherBlock& archerBlock);
    /// An archer leaves the volley.
    void DeadArcher(ArcherBlock& archerBlock);
    /// Picks the volley's arrow skill as the aim phase begins and shows it on the archers.
    void GetArrowSkill();
    /// Fires the volley: precise when the target box holds enemies, standard otherwise.
    void ShotAction();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void BeginAim();
    void ButtonUpAction();
    void DrawMainTrajectory();
    void MoveToPlayerTarget(float deltaTime);
    void CloseLineRenderer();
    void FadeSprite(engine::Color targetColor);

    void FindEnemy();
    ArrowTarget* GetTargetEnemy();
    void PreciseArrowShot();
    void StandartArrowShot();
    void ArrowShot(engine::Vector3 shotStartPosition, ArrowTarget& targetEnemyBase);
    void ArrowShot(engine::Vector3 shotStartPosition, engine::Vector3 shotPosition);
    std::vector<engine::Vector3>* RowOf(const ArcherBlock& archerBlock);
    /// The shooting points in volley order (Mid, Front, Back, First), each with the depth its
    /// row's straight arrows land at, relative to the marker.
    template <class Visit>
    void ForEachShooterInVolleyOrder(Visit&& visit) const;
};

} // namespace Kel::Bowline
