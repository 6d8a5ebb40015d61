#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "services/PoolID.h"

namespace Kel::Managers {
class PoolingManager;
}

namespace Kel::Bowline {

/// A hazard with a trigger collider: every enemy walking into it takes `damage` and a contact
/// effect is shown where it touched.
class EnemyObstacleController : public engine::Component {
public:
    /// Damage per contact.
    float damage = 30.0f;
    /// Kind of the effect shown at each contact.
    Managers::Pool::PoolID contactFx = Managers::Pool::PoolID::Currency;
    engine::Ref<Managers::PoolingManager> poolingManager;

    /// Shows the contact effect at the world position, pointing up.
    void ParticleOpen(engine::Vector3 targetPosition);

protected:
    /// Takes the pools.
    void OnStart() override;
    /// Hurts the enemy of a collider tagged "Enemy"; other colliders are ignored.
    void OnTriggerContact(engine::Collider& other) override;
};

} // namespace Kel::Bowline
