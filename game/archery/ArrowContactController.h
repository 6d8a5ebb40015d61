#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Kel::Bowline {

class ArrowController;

/// Sits on the arrow's collider object and relays its trigger contacts: only colliders
/// tagged "Enemy" count, and the enemy found there takes the arrow's damage.
class ArrowContactController : public engine::Component {
public:
    /// The arrow this collider belongs to.
    engine::Ref<ArrowController> myArrowControl;

protected:
    void OnTriggerContact(engine::Collider& other) override;
};

} // namespace Kel::Bowline
