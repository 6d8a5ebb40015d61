#include "engine/math/EulerCache.h"

#include "engine/math/Mathf.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// The angle's exact bits (a copy rather than std::bit_cast, which the web build's library
// lacks).
std::uint32_t BitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// yawPitch * (0, 0, s, c), the roll's product, without the four terms that multiply by the
// roll's zeros. Those terms are each a zero (the factors are finite or all NaN, being made of
// sines and cosines), and adding a zero changes no sum that is not itself zero; so wherever
// every part comes out nonzero this is the full product bit for bit, and elsewhere the full
// product is worked out.
Quaternion TimesRoll(Quaternion a, float s, float c) {
    const Quaternion q{a.x * c + a.y * s, a.y * c - a.x * s, a.w * s + a.z * c, a.w * c - a.z * s};
    if (q.x != 0.0f && q.y != 0.0f && q.z != 0.0f && q.w != 0.0f)
        return q; // false for a NaN too
    return a * Quaternion{0.0f, 0.0f, s, c};
}

} // namespace

Quaternion EulerCache::Euler(Vector3 degrees) {
    const auto pitch = BitsOf(degrees.x);
    const auto yaw = BitsOf(degrees.y);
    if (!held_ || pitch != pitchBits_ || yaw != yawBits_) {
        yawPitch_ = Quaternion::YawPitch(degrees.x, degrees.y);
        pitchBits_ = pitch;
        yawBits_ = yaw;
        held_ = true;
    }
    // As Quaternion::Roll works it out.
    const float half = degrees.z * math::Deg2Rad * 0.5f;
    return TimesRoll(yawPitch_, std::sin(half), std::cos(half));
}

} // namespace engine
