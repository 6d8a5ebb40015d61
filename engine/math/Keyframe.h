#pragma once

namespace engine {

/// One authored point of a KeyframeCurve: the value at `time`, and the slopes (value per unit
/// of time) with which the curve arrives at it and leaves it.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

} // namespace engine
