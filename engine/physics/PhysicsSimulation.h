#pragma once

namespace engine {

/// The physics world as the frame sees it: one fixed step of simulation, after which it
/// delivers the trigger contacts that began in that step.
class PhysicsSimulation {
public:
    virtual ~PhysicsSimulation() = default;
    /// Pushes moved transforms in, advances `delta` seconds, delivers trigger contacts.
    virtual void Simulate(float delta) = 0;
};

} // namespace engine
