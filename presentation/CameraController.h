#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

/// Follows a target at a fixed offset, closing a constant fraction of the gap every physics
/// step, and looks at it.
class CameraController : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    float smoothSpeed = 0.125f;
    engine::Vector3 offset{};

protected:
    void OnPhysicsStep() override;
};
