#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

/// Quaternion::Euler for a run of calls whose pitch and yaw mostly repeat (a turn about the
/// roll axis alone, as a tilting arrow makes): their part of the product is kept while they
/// stay the same, so such a call works out one sine and cosine instead of three. It gives
/// what Quaternion::Euler gives, bit for bit.
class EulerCache {
public:
    Quaternion Euler(Vector3 degrees);

private:
    // The bits of the pitch and yaw the kept factor belongs to: -0 and NaNs are told apart.
    std::uint32_t pitchBits_ = 0;
    std::uint32_t yawBits_ = 0;
    bool held_ = false;
    Quaternion yawPitch_ = Quaternion::Identity();
};

} // namespace engine
