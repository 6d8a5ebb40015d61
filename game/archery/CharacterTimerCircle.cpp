/*
 * Animates a ring through two independent tweens, one for its fill and one for its size.
 * StartTimer shows the ring and fills it, and a full ring or StopTimer leads to Hide, which
 * shrinks it and then deactivates the object.
 */
#include "game/archery/CharacterTimerCircle.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"

namespace Kel::Bowline {

void CharacterTimerCircle::OnStart() {
    // Read before the scale is set to zero; afterwards the full size would be lost and Show would
    // grow the ring to nothing.
    defaultSize = GetTransform().LocalScale().x;
    GetTransform().SetLocalScale(engine::Vector3::Zero());
    Owner().SetActive(false);
}

void CharacterTimerCircle::StartTimer(float duration) {
    // The object is inactive between timers, so it is activated before the fill starts.
    Show();
    engine::Ref<engine::Image> fill = progressCircle;
    if (fill)
        fill->SetFillAmount(0.0f);
    timerTween.Kill();
    timerTween = engine::Tweens::To([fill] { return fill ? fill->FillAmount() : 0.0f; },
                                    [fill](float amount) {
                                        if (fill)
                                            fill->SetFillAmount(amount);
                                    },
                                    1.0f, duration)
                     .SetLink(Owner())
                     .OnComplete([this] { Hide(); });
}

void CharacterTimerCircle::StopTimer() {
    if (timerTween.IsActive())
        timerTween.Kill();
    Hide();
}

void CharacterTimerCircle::Show() {
    // Ends a Hide still under way, whose completion would otherwise deactivate the ring just
    // shown.
    scaleTween.Kill();
    Owner().SetActive(true);
    scaleTween = engine::Tweens::Scale(GetTransform(), defaultSize, scaleDuration)
                     .SetEase(engine::Ease::OutBack, 5.0f);
}

void CharacterTimerCircle::Hide() {
    scaleTween.Kill();
    scaleTween = engine::Tweens::Scale(GetTransform(), 0.0f, scaleDuration)
                     .SetEase(engine::Ease::InBack, 4.0f)
                     .OnComplete([this] { Owner().SetActive(false); });
}

} // namespace Kel::Bowline
