#pragma once

#include "engine/scene/Component.h"

namespace Kel::Managers::Pool {

/// An extra step a pooled object takes on its way back to the pool: a pooled enemy closes
/// itself (lets go of stuck arrows and effects). A PoolElement names it in specialGoToPool.
class PoolReturnHook : public engine::Component {
public:
    /// Runs once the object has been deactivated, outside the deactivation itself, so it may
    /// re-parent or deactivate other objects; the object joins its queue right after.
    virtual void SpecialGoToPoolAction() = 0;
};

} // namespace Kel::Managers::Pool
