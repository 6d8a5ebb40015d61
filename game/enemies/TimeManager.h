#pragma once

#include "engine/scene/Component.h"
#include "engine/tweens/Tween.h"

namespace Kel::Bowline {

/// Slows the whole game smoothly to a standstill and brings it back by animating the global
/// time scale. The animation runs in real time, so it does not slow itself down. Lives on the
/// manager scene for the whole run.
class TimeManager : public engine::Component {
public:
    /// Seconds of real time StopTime takes to reach a time scale of 0.
    static constexpr float StopDuration = 1.5f;
    /// Seconds of real time NormalTime takes to reach a time scale of 1.
    static constexpr float NormalDuration = 0.3f;

    /// The running time-scale animation.
    engine::Tween timeTween;
    /// The animated value, copied into the time scale on every step of the animation.
    float timeValue = 1.0f;

    /// Slows down from timeValue to a standstill; replaces an animation still running.
    void StopTime();
    /// Speeds up from timeValue back to normal; replaces an animation still running.
    void NormalTime();

protected:
    /// The animation writes into this component, so it must not outlive it.
    void OnDestroy() override;

private:
    void AnimateTo(float target, float duration);
};

} // namespace Kel::Bowline
