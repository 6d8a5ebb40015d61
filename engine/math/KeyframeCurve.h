#pragma once

#include "engine/math/Keyframe.h"

#include <vector>

namespace engine {

/// A shape drawn through keys, as a designer authors an easing: between two keys the curve is
/// the cubic that passes through both with the first key's out slope and the second key's in
/// slope. Before the first key it holds the first value, after the last the last value.
class KeyframeCurve {
public:
    KeyframeCurve() = default;
    /// The keys in any order; they are kept sorted by time, and of keys at the same time the
    /// last given wins.
    explicit KeyframeCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static KeyframeCurve Linear(float t0, float v0, float t1, float v1);
    /// From (t0, v0) to (t1, v1), leaving and arriving flat.
    static KeyframeCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// Adds a key, replacing one at the same time.
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return keys_; }

    /// The value at `t`; 0 for a curve without keys.
    float Evaluate(float t) const;

private:
    std::vector<Keyframe> keys_;
};

} // namespace engine
