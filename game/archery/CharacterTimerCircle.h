#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tweens/Tween.h"

namespace engine {
class Image;
}

namespace Kel::Bowline {

/// The ring that fills while a press turns into a hold. It pops in when a timer starts,
/// fills over the timer's duration and pops out when it is full or stopped.
class CharacterTimerCircle : public engine::Component {
public:
    /// The radial fill.
    engine::Ref<engine::Image> progressCircle;
    /// Seconds the ring takes to pop in or out.
    float scaleDuration = 0.15f;
    /// The ring's full size, its local scale x on its first frame.
    float defaultSize = 1.0f;
    engine::Tween timerTween;
    engine::Tween scaleTween;

    /// Shows the ring and fills it from 0 to 1 over `duration` seconds of game time, then
    /// hides it.
    void StartTimer(float duration);
    /// Stops the fill and hides the ring.
    void StopTimer();

protected:
    void OnStart() override;

private:
    void Show();
    void Hide();
};

} // namespace Kel::Bowline
