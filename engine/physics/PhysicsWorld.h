#pragma once

#include "engine/physics/PhysicsSimulation.h"

namespace engine {

class PhysicsWorld : public PhysicsSimulation {
public:
    void Simulate(float) override {}
};

} // namespace engine
