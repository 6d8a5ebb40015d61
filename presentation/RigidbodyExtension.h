#pragma once

#include "engine/physics/Rigidbody.h"

namespace Kel::Extensions {

/// Random pushes for rigid bodies (flying debris, scattered pickups).
class RigidbodyExtension {
public:
    /// Adds a force whose x, y and z are three GetRandomValue draws, in that order, with the
    /// default force mode.
    static void RandomDash(engine::Rigidbody& rb, float minForce, float maxForce);
    /// A value drawn uniformly from minForce … maxForce, its sign flipped with chance ½.
    static float GetRandomValue(float minForce, float maxForce);
};

} // namespace Kel::Extensions
