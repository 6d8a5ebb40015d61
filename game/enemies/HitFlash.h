#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {
class Material;
}

namespace Kel::Bowline {

class EnemyBase;

/// The flash of a hit: every renderer of the enemy takes the bright flash material for a
/// moment, then the look the enemy has by then (its own colour, or the dead gray if the hit
/// or a later one killed it). It counts real time, so a flash ends also while the game is
/// stopped for a card choice. It works only while flashing: it switches itself on for a
/// flash and off again after it, and allocates nothing.
class HitFlash : public engine::Component {
public:
    /// The enemy whose renderers flash.
    engine::Ref<EnemyBase> enemy;
    /// The bright look of a hit, shared by every enemy of a kind; none: no flash.
    std::shared_ptr<engine::Material> flashMaterial;
    /// Seconds of real time a flash lasts.
    float flashTime = 0.08f;

    /// Starts a flash, or lengthens the one showing to a full flashTime from now.
    void Flash();
    /// Ends a flash at once (a reused enemy starts without one).
    void EndFlash();
    bool IsFlashing() const { return flashing_; }

protected:
    void OnFrame() override;
    void OnDisable() override;

private:
    float left_ = 0.0f;
    bool flashing_ = false;
};

} // namespace Kel::Bowline
