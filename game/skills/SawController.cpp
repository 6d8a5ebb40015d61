/*
 * Starts the saw's motion and sound each time it is switched on. The sweep runs between two points
 * around a remembered home x, while the blade turns on its own tween. Both loop without end and
 * are linked to the owner, which ends them when it is disabled or destroyed.
 */
#include "game/skills/SawController.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/Easing.h"
#include "engine/tweens/Tweens.h"
#include "services/EffectSound.h"

namespace Kel::Bowline {

void SawController::OnEnable() {
    engine::Transform& transform = GetTransform();
    // Home is recorded only the first time. A saw switched off in mid-sweep stays where it
    // stopped, and taking that place as home would shift the field it covers.
    if (!homeKnown_) {
        homeX_ = transform.LocalPosition().x;
        homeKnown_ = true;
    }
    engine::Vector3 start = transform.LocalPosition();
    // With home at 2 and a half width of 4, the saw sweeps from -2 to 6.
    start.x = homeX_ - sweepHalfWidth;
    transform.SetLocalPosition(start);
    engine::Vector3 end = start;
    end.x = homeX_ + sweepHalfWidth;
    const auto link = engine::TweenLink::EndOnDisableOrDestroy;
    sweepTween_.Kill();
    sweepTween_ = engine::Tweens::MoveLocal(transform, end, sweepSeconds)
                      .SetEase(engine::Ease::InOutSine)
                      .SetUpdate(engine::TweenUpdate::Physics)
                      .SetLoops(-1, engine::LoopType::Yoyo)
                      .SetLink(Owner(), link);
    spinTween_.Kill();
    if (engine::Transform* spun = blade.Get()) {
        spun->SetLocalEulerAngles(engine::Vector3::Zero());
        spinTween_ =
            engine::Tweens::Float(0.0f, 360.0f, spinSeconds,
                                  [target = engine::Ref<engine::Transform>(spun)](float angle) {
                                      if (target)
                                          target->SetLocalEulerAngles({0.0f, 0.0f, angle});
                                  })
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1)
                .SetLink(Owner(), link);
    }
    if (Managers::Pool::EffectSound* sound = startSound.Get())
        sound->Play();
}

} // namespace Kel::Bowline
