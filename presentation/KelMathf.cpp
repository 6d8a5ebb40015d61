/*
 * Interpolates linearly between two ranges.
 */
#include "presentation/KelMathf.h"

#include "engine/math/Mathf.h"

namespace Kel::Utility {

float KelMathf::Remap(float currentValue, float x1, float y1, float x2, float y2) {
    // Equal ends would divide by zero. Remap(5, 0, 10, 100, 200) gives t = 0.5 and so 150; an
    // input of 12 is held at 200.
    const float t = x1 == y1 ? 0.0f : engine::math::Clamp01((currentValue - x1) / (y1 - x1));
    return x2 + (y2 - x2) * t;
}

} // namespace Kel::Utility
