#pragma once

#include "engine/math/Vector2.h"

#include <cstdint>

namespace Kel::Utility {

/// A 2-D vector of whole numbers, as a plain value.
class KelVector2Int {
public:
    std::int32_t X = 0;
    std::int32_t Y = 0;

    KelVector2Int() = default;
    KelVector2Int(std::int32_t x, std::int32_t y) : X(x), Y(y) {}
    /// Each component truncated toward zero (-1.7 becomes -1); values beyond the 32-bit
    /// range saturate at its ends and NaN becomes 0.
    explicit KelVector2Int(engine::Vector2 vector2);

    engine::Vector2 GetVector2() const;
    /// Truncates as the constructor does.
    void SetFromVector2(engine::Vector2 vector2);
    /// Adds component-wise, in place; a sum beyond the 32-bit range saturates at its ends.
    void Add(KelVector2Int addedVector);

    bool operator==(const KelVector2Int&) const = default;
};

} // namespace Kel::Utility
