/*
 * Runs a salvo as a chain of tweens. ShotAction resets the landing points and the loaded arrows
 * and slides the body out; the end of that slide calls Fire, which pulses the bow, sends off the
 * arrows line by line and starts the slide back. Fire leaves cloumnParent moved forward, and the
 * next ShotAction puts it back. The tweens are linked to the emitter's object, and their callbacks
 * reach the emitter through a handle that they check first.
 */
#include "game/skills/ArrowRainController.h"

#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/Easing.h"
#include "engine/tweens/Tweens.h"
#include "game/archery/ArrowController.h"
#include "game/skills/BowShot.h"
#include "services/EffectSound.h"
#include "services/PoolingManager.h"

namespace Kel::Bowline {

namespace {

constexpr float SlideSeconds = 0.5f;
constexpr float ReleaseSeconds = 0.25f;
constexpr float ShotMaxHeight = 2.0f;
constexpr float ScaleAppend = 1.5f;
// Seconds for each line still to be fired; negative, so it shortens the flight.
constexpr float LineTimeStep = -0.05f;
// The body's scale swells to BodyPulse at a shot and settles at BodyRest, not at 1.
constexpr float BodyPulse = 0.95f;
constexpr float BodyRest = 0.88f;
constexpr auto Link = engine::TweenLink::EndOnDisableOrDestroy;

} // namespace

void ArrowRainController::OnStart() {
    if (!poolingManager)
        if (Managers::MainManager* main = Managers::MainManager::Instance())
            poolingManager = main->PoolingManager();
    // Must be recorded before the first ShotAction, which moves cloumnParent to this point.
    if (cloumnParent)
        cloumntStartPoint = cloumnParent->Position();
    ShotAction();
}

void ArrowRainController::ShotAction() {
    // Undoes the last Fire: after 5 lines set 5 units apart, cloumnParent stands 25 units further
    // along z, and the loaded arrows have shrunk to nothing.
    if (cloumnParent)
        cloumnParent->SetPosition(cloumntStartPoint);
    if (arrowsParent)
        arrowsParent->SetLocalScale(engine::Vector3::One());
    // A slide back that is still waiting or running would otherwise move the body against the new
    // slide.
    slideTween_.Kill();
    const engine::Ref<ArrowRainController> self = this;
    // Without either of these no arrow is fired, since only the end of the slide calls Fire. A
    // missing salvoStartPoint merely leaves out the slide back.
    if (!salvoParent || !salvoShotPoint) {
        engine::Log::Error("ArrowRainController: the emitter has no body or firing place");
        return;
    }
    slideTween_ = engine::Tweens::Move(*salvoParent, salvoShotPoint->Position(), SlideSeconds)
                      .SetEase(engine::Ease::OutSine)
                      .SetLink(Owner(), Link)
                      .OnComplete([self] {
                          if (ArrowRainController* emitter = self.Get())
                              emitter->Fire();
                      });
}

void ArrowRainController::Fire() {
    ShotAnim();
    releaseTween_.Kill();
    if (arrowsParent)
        releaseTween_ =
            engine::Tweens::Scale(*arrowsParent, engine::Vector3::Zero(), ReleaseSeconds)
                .SetLink(Owner(), Link);
    // Read once, so that the whole grid leaves from one point.
    const engine::Vector3 start =
        arrowsParent ? arrowsParent->Position() : GetTransform().Position();
    // A fractional count still fires its last, partial line: 4.5 fires lines 0 to 4.
    for (int line = 0; static_cast<float>(line) < lineArrowCount; ++line) {
        const float shift = (lineArrowCount - static_cast<float>(line)) * LineTimeStep;
        for (const engine::Ref<engine::Transform>& landing : cloumnShotPositions)
            if (landing)
                ArrowShot(start, landing->Position(), shift);
        if (cloumnParent)
            cloumnParent->SetPosition(cloumnParent->Position() +
                                      engine::Vector3{0.0f, 0.0f, lineDistanceZ});
    }
    if (Managers::Pool::EffectSound* sound = shotSound.Get())
        sound->Play();
    // Waits 0.5 s at the firing place, then takes 0.5 s to return. It shares slideTween_ with the
    // slide out, so a new salvo can stop it.
    if (salvoParent && salvoStartPoint)
        slideTween_ = engine::Tweens::Move(*salvoParent, salvoStartPoint->Position(), SlideSeconds)
                          .SetDelay(SlideSeconds)
                          .SetEase(engine::Ease::OutSine)
                          .SetLink(Owner(), Link);
}

void ArrowRainController::ArrowShot(engine::Vector3 shotStartPosition, engine::Vector3 shotPosition,
                                    float shotTimeAppend) {
    ArrowController* shot =
        BowShot::TakeArrow(poolingManager.Get(), shotStartPosition, "ArrowRainController");
    // TakeArrow has already logged the reason; the salvo goes on with its other arrows.
    if (!shot)
        return;
    arrow = shot;
    shot->Shot(shotPosition, ShotMaxHeight, nullptr, shotTimeAppend, ScaleAppend, arrowDamage);
}

void ArrowRainController::ShotAnim() {
    if (engine::SkinnedMeshRenderer* bow = targetSkinnedMeshRenderer.Get())
        BowShot::Draw(*bow, *this, drawTween_);
    if (engine::Transform* body = salvoParent.Get()) {
        const engine::Ref<ArrowRainController> self = this;
        // An older pulse would write the same scale as the new one.
        pulseTween_.Kill();
        pulseTween_ = engine::Tweens::Scale(*body, BodyPulse, 0.1f)
                          .SetEase(engine::Ease::OutSine)
                          .SetLink(Owner(), Link)
                          .OnComplete([self] {
                              ArrowRainController* emitter = self.Get();
                              // The second half takes over pulseTween_, so the Kill above can stop
                              // whichever half is running.
                              if (emitter && emitter->salvoParent)
                                  emitter->pulseTween_ =
                                      engine::Tweens::Scale(*emitter->salvoParent, BodyRest, 0.1f)
                                          .SetEase(engine::Ease::InSine)
                                          .SetLink(emitter->Owner(), Link);
                          });
    }
}

} // namespace Kel::Bowline
