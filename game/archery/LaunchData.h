#pragma once

#include "engine/math/Vector3.h"

namespace Kel::Bowline {

/// The start of a ballistic arc: how fast it leaves and how long it takes to reach its aim
/// point. A plain value, copied freely.
struct LaunchData {
    LaunchData(engine::Vector3 initialVelocity, float timeToTarget)
        : initialVelocity(initialVelocity), timeToTarget(timeToTarget) {}

    /// World units per second.
    engine::Vector3 initialVelocity;
    /// Seconds from the start to the aim point.
    float timeToTarget;

    /// Where the arc that leaves `startPosition` is after `time` seconds, under a vertical
    /// gravity of `gravityY` (negative pulls down). At timeToTarget it is the aim point.
    engine::Vector3 PositionAt(engine::Vector3 startPosition, float time, float gravityY) const {
        return {startPosition.x + initialVelocity.x * time,
                startPosition.y + initialVelocity.y * time + 0.5f * gravityY * time * time,
                startPosition.z + initialVelocity.z * time};
    }
};

} // namespace Kel::Bowline
