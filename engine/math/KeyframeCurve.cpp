/*
 * Stores keys sorted by time and blends the two around t with a cubic. The constructor and both
 * factories go through AddKey, which keeps the order and lets no two keys share a time. Evaluate
 * needs both: its searches assume sorted keys, and its division needs a span above zero.
 */
#include "engine/math/KeyframeCurve.h"

#include <algorithm>

namespace engine {

KeyframeCurve::KeyframeCurve(std::vector<Keyframe> keys) {
    for (const Keyframe& key : keys)
        AddKey(key);
}

KeyframeCurve KeyframeCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero; the slope becomes 0 and the second key then replaces the
    // first.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return KeyframeCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

KeyframeCurve KeyframeCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return KeyframeCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

void KeyframeCurve::AddKey(Keyframe key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                     [](const Keyframe& k, float time) { return k.time < time; });
    if (at != keys_.end() && at->time == key.time)
        *at = key;
    else
        keys_.insert(at, key);
}

float KeyframeCurve::Evaluate(float t) const {
    if (keys_.empty())
        return 0.0f;
    // Negated so that a NaN t returns the first value instead of reaching the search.
    if (!(t > keys_.front().time))
        return keys_.front().value;
    if (t >= keys_.back().time)
        return keys_.back().value;
    // t now lies strictly inside the keys, so next has a key before it and is not end().
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                       [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    const float s = (t - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Cubic Hermite basis; the slopes are per unit of time, so they scale with the span.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // EaseInOut(0, 0, 1, 10) at t = 0.25 has h01 = 0.15625 and gives 1.5625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

} // namespace engine
