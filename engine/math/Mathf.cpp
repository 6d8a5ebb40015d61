#include "engine/math/Mathf.h"

namespace engine::math {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    if (!(deltaTime > 0.0f))
        return current;
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    // A cubic that tracks exp(-x) closely for the x a frame step produces.
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float finalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    const float push = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * push) * decay;
    float output = target + (change + push) * decay;

    // Landing past the target counts as arriving: stop there instead of swinging back.
    if ((finalTarget - current > 0.0f) == (output > finalTarget)) {
        output = finalTarget;
        velocity = 0.0f;
    }
    return output;
}

} // namespace engine::math
