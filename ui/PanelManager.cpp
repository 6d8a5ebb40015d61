/*
 * Fades a panel by stepping the opacity of its canvas group once a frame in a routine. Appear and
 * Disappear first stop the fade in progress, so that one routine at a time changes the opacity,
 * and the new one carries on from the value it finds. Initialize has to find the group first;
 * without it a fade ends without effect.
 */
#include "ui/PanelManager.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

#include <string>

namespace Kel::Managers::Menu {

namespace {

// The opacity one frame adds or takes away. A duration of 0 or less fades in one frame.
float FadeStep(float duration, bool realTime) {
    // The negated test also catches NaN, which would otherwise reach the division.
    if (!(duration > 0.0f))
        return 1.0f;
    const engine::Time& time = engine::Runtime::Current().GetTime();
    // At 0.03 seconds a frame and a duration of 0.3 the step is 0.1, so a full fade takes about
    // ten frames.
    return (realTime ? time.RealDelta() : time.FrameDelta()) / duration;
}

} // namespace

void PanelManager::Initialize() {
    canvasGroup = Owner().GetComponent<engine::CanvasGroup>();
    if (!canvasGroup)
        engine::Log::Error("PanelManager: the panel \"" + Owner().Name() +
                           "\" has no canvas group; it cannot fade.");
}

void PanelManager::Appear(const Events::EventArgs*) {
    StopAppearDisappearRoutine();
    appearDisappearRoutine = StartRoutine(FadeIn());
}

void PanelManager::Disappear() {
    StopAppearDisappearRoutine();
    appearDisappearRoutine = StartRoutine(FadeOut());
}

void PanelManager::StopAppearDisappearRoutine() {
    if (appearDisappearRoutine)
        StopRoutine(appearDisappearRoutine);
    appearDisappearRoutine = {};
}

engine::Routine PanelManager::FadeIn() {
    // Looked up again after each wait: if the group is destroyed meanwhile, the fade simply ends.
    while (engine::CanvasGroup* group = canvasGroup.Get()) {
        if (group->Alpha() >= 1.0f) {
            group->SetBlocksRaycasts(true);
            group->SetInteractable(true);
            break;
        }
        // Game time unless asked otherwise: the fade follows the time scale.
        group->SetAlpha(group->Alpha() + FadeStep(appearTime, fadeInRealTime));
        co_await engine::EndOfFrame{};
    }
}

engine::Routine PanelManager::FadeOut() {
    while (engine::CanvasGroup* group = canvasGroup.Get()) {
        // Input is switched off on the pass after the opacity reached 0, not when the fade starts.
        if (group->Alpha() <= 0.0f) {
            group->SetBlocksRaycasts(false);
            group->SetInteractable(false);
            break;
        }
        group->SetAlpha(group->Alpha() - FadeStep(disappearTime, fadeInRealTime));
        co_await engine::EndOfFrame{};
    }
}

} // namespace Kel::Managers::Menu
