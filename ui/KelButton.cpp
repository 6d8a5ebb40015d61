/*
 * Plays a scale punch on the button's object for each click.
 */
#include "ui/KelButton.h"

#include "engine/math/Vector3.h"
#include "engine/scene/SceneObject.h"
#include "engine/tweens/Tweens.h"

void KelButton::OnClick() {
    Punch();
}

void KelButton::Punch() {
    // Has to come before the new punch, which would otherwise start from a half-punched scale.
    if (punchTween.IsActive())
        punchTween.Complete();
    punchTween =
        engine::Tweens::PunchScale(Owner().GetTransform(), engine::Vector3{punch, punch, punch},
                                   duration, vibrato, 1.0f)
            .SetUpdate(engine::TweenUpdate::RealTime);
}
