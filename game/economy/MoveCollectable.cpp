#include "game/economy/MoveCollectable.h"

#include "core/EventRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CanvasPoint.h"

namespace Kel::Bowline {

void MoveCollectable::MoveToTarget(engine::Transform& target, float delayAppend,
                                   std::int32_t appendValue) {
    // A flight still under way is over now: it pays before this one starts.
    scaleTween.Kill();
    moveTween.Kill();
    Pay();
    pendingAmount = appendValue;

    scaleTween = engine::Tweens::Scale(GetTransform(), engine::Vector3::One(), 0.25f)
                     .SetEase(engine::Ease::InOutSine);

    auto* rect = Owner().GetComponent<engine::RectTransform>();
    const auto* targetRect = target.Owner().GetComponent<engine::RectTransform>();
    if (!rect || !targetRect) {
        engine::Log::Error("MoveCollectable on '" + Owner().Name() +
                           "': it and its target need rect transforms to fly; it pays at once.");
        Pay();
        Owner().SetActive(false);
        return;
    }
    // UI rects are moved by their anchored position, so the flight runs in canvas space.
    const engine::Vector2 end = CanvasPointOf(*targetRect);
    engine::Ref<engine::RectTransform> flying = rect;
    moveTween = engine::Tweens::To(
                    [flying] { return flying ? CanvasPointOf(*flying) : engine::Vector2::Zero(); },
                    [flying](engine::Vector2 point) {
                        if (flying)
                            PlaceAtCanvasPoint(*flying, point);
                    },
                    end, 0.5f)
                    .SetDelay(delayAppend)
                    .SetEase(engine::Ease::InOutSine)
                    // Linked to its destruction only: a collectable hidden early still
                    // arrives, unseen, and pays.
                    .SetLink(Owner())
                    .OnComplete([this] {
                        Pay();
                        Owner().SetActive(false);
                    });
}

void MoveCollectable::Pay() {
    if (!pendingAmount)
        return;
    const std::int32_t amount = *pendingAmount;
    pendingAmount.reset();
    Managers::Events::EventRunner::EarnCurrency(0, amount, false);
}

} // namespace Kel::Bowline
