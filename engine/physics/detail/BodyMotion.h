#pragma once

#include "engine/math/Vector3.h"

namespace engine {
enum class ForceMode;
} // namespace engine

namespace engine::detail {

struct BodyEntry;
struct WorldState;

/// What code asks of a live body's motion: velocities, pushes, sleep, and gravity.
class BodyMotion {
public:
    explicit BodyMotion(WorldState& state) : state_(state) {}

    Vector3 Velocity(const BodyEntry& body, bool angular) const;
    void SetVelocity(BodyEntry& body, Vector3 velocity, bool angular);
    /// Ignored on kinematic bodies.
    void Push(BodyEntry& body, Vector3 amount, ForceMode mode, bool angular);
    void SetSleeping(BodyEntry& body, bool sleeping);
    bool Sleeping(const BodyEntry& body) const;
    void SetGravity(Vector3 gravity);
    /// Right before a step: the accelerations asked for since the last one go in, and each
    /// dynamic body notes whether it was awake.
    void PrepareStep(float delta);

private:
    WorldState& state_;
};

} // namespace engine::detail
