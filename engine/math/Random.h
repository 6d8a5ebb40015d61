#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

/// A small, fast, seedable generator (PCG32: a 64-bit LCG with a permuted 32-bit output).
/// The same seed and stream give the same sequence on every platform.
class Random {
public:
    static constexpr std::uint64_t DefaultSeed = 0x853c49e6748fea9bULL;
    static constexpr std::uint64_t DefaultStream = 0xda3e39cb94b95bdbULL;

    explicit Random(std::uint64_t seed = DefaultSeed) { Seed(seed); }

    /// Restarts the sequence; a different stream gives an unrelated sequence for the same seed.
    void Seed(std::uint64_t seed, std::uint64_t stream = DefaultStream);

    std::uint32_t NextUInt();
    /// Uniform in [minInclusive, maxExclusive), without modulo bias; min when max <= min.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform between min and max, both ends included (the order of the two does not matter).
    float Range(float min, float max);
    /// Uniform in [0, 1], both ends included.
    float Value();

    /// Uniform inside the unit ball / disc, and on the unit sphere.
    Vector3 InsideUnitSphere();
    Vector2 InsideUnitCircle();
    Vector3 OnUnitSphere();
    /// Uniform over all rotations.
    Quaternion RandomRotation();

    /// The generator the game draws from; the program seeds it from --seed. Main thread only.
    static Random& Shared();

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
};

} // namespace engine
