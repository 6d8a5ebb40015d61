#pragma once

#include "engine/physics/TriggerContact.h"

#include <vector>

namespace engine {

/// The physics world as the frame sees it: one fixed step of simulation, after which the
/// runtime hands out the trigger contacts that began in that step.
class PhysicsSimulation {
public:
    virtual ~PhysicsSimulation() = default;
    /// Pushes moved transforms in and advances `delta` seconds. Runs no game code.
    virtual void Simulate(float delta) = 0;
    /// The trigger contacts that began in the last step, in the order they are to be told;
    /// kept until the next step.
    virtual const std::vector<TriggerContact>& StartedContacts() const = 0;
};

} // namespace engine
