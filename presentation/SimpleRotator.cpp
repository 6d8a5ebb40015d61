#include "presentation/SimpleRotator.h"

#include "engine/math/Quaternion.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Transform.h"

namespace Kel::Utility {

void SimpleRotator::OnFrame() {
    const float delta = engine::Runtime::Current().GetTime().Delta();
    engine::Transform& transform = GetTransform();
    // Applied after the current rotation, so the turn is about the object's own axes.
    transform.SetLocalRotation(transform.LocalRotation() *
                               engine::Quaternion::Euler(rotationSpeed * delta));
}

} // namespace Kel::Utility
