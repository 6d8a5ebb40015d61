#pragma once

#include "engine/scene/Component.h"
#include "engine/tweens/Tween.h"

#include <cstdint>
#include <optional>

namespace engine {
class Transform;
}

namespace Kel::Bowline {

/// One on-screen collectable that flies to the money counter and pays into currency 0 when
/// it arrives. It pays each flight exactly once: a collectable taken away early (deactivated)
/// still pays when its flight ends, and one sent off again before it arrived pays the earlier
/// flight at that moment.
class MoveCollectable : public engine::Component {
public:
    /// Pops in over 0.25 s and, after `delayAppend` seconds, flies over 0.5 s to where
    /// `target` is now; on arrival raises EarnCurrency(0, appendValue, false) and deactivates.
    void MoveToTarget(engine::Transform& target, float delayAppend, std::int32_t appendValue);

    /// True while a flight has not paid yet.
    bool IsPaymentPending() const { return pendingAmount.has_value(); }

private:
    void Pay();

    std::optional<std::int32_t> pendingAmount;
    engine::Tween scaleTween;
    engine::Tween moveTween;
};

} // namespace Kel::Bowline
