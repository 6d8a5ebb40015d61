#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tweens/Tween.h"
#include "engine/ui/RectTransform.h"

/// The circle that covers every level change: its shape shrinks to nothing to close the view
/// and grows back to open it. A close that completes moves the game on by raising
/// `LevelFinish` (after a win) or `LevelRestart`. Lives on the loading panel.
class LooneyToonsScript : public engine::Component {
public:
    /// The circle shape; only its width is animated.
    engine::Ref<engine::RectTransform> looneyToonsTransition;
    /// The open width: the shape's width when the component was created.
    float _ltTransitionWidth = 0.0f;
    /// The running close or open animation.
    engine::Tween _currentTransitionTween;

    /// Shrinks the shape from its current width to 0 over `appearTime` seconds of game time;
    /// once closed raises `LevelFinish` when `finishGame` is true, `LevelRestart` otherwise.
    void CloseTheCircle(float appearTime, bool finishGame);
    /// Grows the shape from its current width back to the open width over `disappearTime`
    /// seconds; raises nothing. Cuts a running close short, so that close raises nothing.
    void OpenTheCircle(float disappearTime);

protected:
    void OnCreate() override;

private:
    /// Stops the running animation without completing it, then animates the shape's width
    /// from where it is to `to`; false (logged) when there is no shape to animate.
    bool AnimateWidth(float to, float duration, const char* operation);
};
