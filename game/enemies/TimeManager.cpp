/*
 * Drives the global time scale with a single tween. Both public calls go through AnimateTo, which
 * replaces a running tween and copies each step's value into the engine's time.
 */
#include "game/enemies/TimeManager.h"

#include "engine/runtime/Runtime.h"
#include "engine/tweens/Tweens.h"

namespace Kel::Bowline {

void TimeManager::StopTime() {
    AnimateTo(0.0f, StopDuration);
}

void TimeManager::NormalTime() {
    AnimateTo(1.0f, NormalDuration);
}

void TimeManager::OnDestroy() {
    timeTween.Kill();
}

void TimeManager::AnimateTo(float target, float duration) {
    // Two tweens at once would both write timeValue. The duration is not shortened for a partial
    // way: NormalTime called at 0.4 still takes the full 0.3 s to reach 1.
    if (timeTween.IsActive())
        timeTween.Kill();
    // Starting from timeValue lets a NormalTime resume from where a half-done StopTime was.
    timeTween =
        engine::Tweens::To([this] { return timeValue; }, [this](float value) { timeValue = value; },
                           target, duration)
            .SetUpdate(engine::TweenUpdate::RealTime)
            .OnStep([this] { engine::Runtime::Current().GetTime().SetTimeScale(timeValue); });
}

} // namespace Kel::Bowline
