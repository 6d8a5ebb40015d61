#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Component.h"

namespace Kel::Managers {
class PoolingManager;
}

namespace Kel::Bowline {

/// The area strikes of the elemental skills and of dying bomb enemies. One per level.
class SkillSpecificCallController : public engine::Component {
public:
    /// The layers searched for enemies.
    engine::LayerMask enemyLayerMask;
    /// Taken from the main manager when the component starts.
    engine::Ref<Managers::PoolingManager> poolingManager;

    /// Shows the bomb explosion at the point and deals `damage` to every enemy with a collider
    /// within `targetRadius` world units; enemies killed by it are thrown away from the point,
    /// and a bomb enemy killed by it explodes in turn within this call.
    void BombExplosionWithSpecificCall(engine::Vector3 skillTargetPosition, float targetRadius,
                                       float damage);

protected:
    void OnStart() override;
};

} // namespace Kel::Bowline
