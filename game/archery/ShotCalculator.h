#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "game/archery/LaunchData.h"

namespace Kel::Bowline {

/// Works out the ballistic arc that rises to a given height above its start and comes down on
/// an aim point, under the physics world's gravity (only its vertical part counts). One sits
/// in each level; the aiming preview and the trajectory line sample their arcs from it.
class ShotCalculator : public engine::Component {
public:
    /// `maxHeight`: the apex above `startPosition`, world units. Defined for downward gravity,
    /// maxHeight > 0 and an aim point no higher than the apex; gravity is read on every call.
    LaunchData CalculateLaunchData(engine::Vector3 startPosition, engine::Vector3 targetPosition,
                                   float maxHeight) const;

    /// The vertical part of the current physics world's gravity.
    static float GravityY();
};

} // namespace Kel::Bowline
