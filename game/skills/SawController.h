#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tweens/Tween.h"

namespace engine {
class Transform;
}
namespace Kel::Managers::Pool {
class EffectSound;
}

namespace Kel::Bowline {

/// Drives the saw while it is switched on: the blade spins and the saw sweeps to and fro
/// across the field, so its hazard keeps meeting enemies. Both end when it is switched off.
class SawController : public engine::Component {
public:
    /// The blade, spun about its local z.
    engine::Ref<engine::Transform> blade;
    /// The saw sweeps this far either side of where it stands, world units.
    float sweepHalfWidth = 4.0f;
    /// Seconds of one crossing.
    float sweepSeconds = 2.5f;
    /// Seconds of one turn of the blade.
    float spinSeconds = 0.4f;
    /// Played as the saw starts.
    engine::Ref<Managers::Pool::EffectSound> startSound;

    const engine::Tween& SweepTween() const { return sweepTween_; }

protected:
    void OnEnable() override;

private:
    engine::Tween sweepTween_;
    engine::Tween spinTween_;
    float homeX_ = 0.0f;
    bool homeKnown_ = false;
};

} // namespace Kel::Bowline
