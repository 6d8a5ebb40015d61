#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Kel::Utility {

/// Turns its object at a constant speed, in game time, about its own local axes.
class SimpleRotator : public engine::Component {
public:
    /// Degrees per second about x, y and z.
    engine::Vector3 rotationSpeed{};

protected:
    void OnFrame() override;
};

} // namespace Kel::Utility
