#include "presentation/RigidbodyExtension.h"

#include "engine/math/Random.h"

namespace Kel::Extensions {

void RigidbodyExtension::RandomDash(engine::Rigidbody& rb, float minForce, float maxForce) {
    // Three statements, so the draws go to x, y and z in that order.
    const float x = GetRandomValue(minForce, maxForce);
    const float y = GetRandomValue(minForce, maxForce);
    const float z = GetRandomValue(minForce, maxForce);
    rb.AddForce({x, y, z});
}

float RigidbodyExtension::GetRandomValue(float minForce, float maxForce) {
    engine::Random& random = engine::Random::Shared();
    const float value = random.Range(minForce, maxForce);
    return random.Range(0, 2) == 0 ? -value : value;
}

} // namespace Kel::Extensions
