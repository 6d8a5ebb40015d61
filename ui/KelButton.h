#pragma once

#include "engine/scene/Component.h"
#include "engine/tweens/Tween.h"

#include <cstdint>

/// Gives its object's scale a short punch when the button is clicked. The punch runs in real
/// time, so a button answers while the game's clock stands still, and a click during a punch
/// first ends the running one, so the scale never grows from click to click.
class KelButton : public engine::Component {
public:
    /// Scale added at the peak of the punch, on every axis.
    float punch = 0.1f;
    /// Seconds of real time the punch lasts.
    float duration = 0.3f;
    /// Oscillations of the punch.
    std::int32_t vibrato = 6;
    /// The running punch.
    engine::Tween punchTween;

    /// Bound to the button's click.
    void OnClick();
    /// Ends a running punch at its end state (the scale it started from), then punches.
    void Punch();
};
