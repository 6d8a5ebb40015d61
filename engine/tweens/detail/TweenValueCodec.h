#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <array>

namespace engine {

/// Up to four animated numbers: a float, a vector, a colour or a quaternion (x, y, z, w).
using TweenValue = std::array<float, 4>;

/// Packs the values tweens animate into a TweenValue and back; unused numbers are 0.
/// Inline: a running tween goes through it on every update.
class TweenValueCodec {
public:
    static TweenValue Encode(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
    static TweenValue Encode(Vector2 v) { return {v.x, v.y, 0.0f, 0.0f}; }
    static TweenValue Encode(Vector3 v) { return {v.x, v.y, v.z, 0.0f}; }
    static TweenValue Encode(Color c) { return {c.r, c.g, c.b, c.a}; }
    static TweenValue Encode(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

    template <class T>
    static T Decode(const TweenValue& value);
};

template <>
inline float TweenValueCodec::Decode<float>(const TweenValue& value) {
    return value[0];
}
template <>
inline Vector2 TweenValueCodec::Decode<Vector2>(const TweenValue& value) {
    return {value[0], value[1]};
}
template <>
inline Vector3 TweenValueCodec::Decode<Vector3>(const TweenValue& value) {
    return {value[0], value[1], value[2]};
}
template <>
inline Color TweenValueCodec::Decode<Color>(const TweenValue& value) {
    return {value[0], value[1], value[2], value[3]};
}
template <>
inline Quaternion TweenValueCodec::Decode<Quaternion>(const TweenValue& value) {
    return {value[0], value[1], value[2], value[3]};
}

} // namespace engine
