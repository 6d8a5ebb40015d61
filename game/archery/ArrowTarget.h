#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "services/PoolID.h"

#include <cstdint>

namespace engine {
class Transform;
}

namespace Kel::Bowline {

/// What an arrow can hit and stick in: the body of an enemy. The enemy's root component
/// implements it, so an arrow finds it on the touched collider or its nearest ancestor.
class ArrowTarget : public engine::Component {
public:
    /// An arrow's trigger touched this body: take `arrowBaseDamage` and keep `arrow` stuck in
    /// the body (the body decides when to let it go).
    virtual void ArrowContact(engine::Transform& arrow, float arrowBaseDamage) = 0;
    /// The one entry point for all harm; a zero `targetExplosionPoint` means no source point.
    virtual void Damage(float damageValue, engine::Vector3 targetExplosionPoint) = 0;
    /// The point homing arrows aim at (the enemy's ArrowHitPoint); null when it has none.
    virtual engine::Transform* GetPreciseTarget() = 0;
    /// Burns the body: `damage` every `damageWaitTime` seconds, `damageRepeatCount` times, with
    /// the effect `continuousFxPoolID` on it; a body burns once per life.
    virtual void ContinuousDamageAction(float damage, float damageWaitTime,
                                        std::int32_t damageRepeatCount,
                                        Managers::Pool::PoolID continuousFxPoolID) = 0;
};

} // namespace Kel::Bowline
