#pragma once

#include <gtest/gtest.h>

#include <cmath>

namespace engine::mathtest {

/// Passes when T::ApproxEqual accepts the pair; prints both values when it does not.
template <typename T>
::testing::AssertionResult Near(const T& actual, const T& expected, float eps) {
    if (T::ApproxEqual(actual, expected, eps))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " is not within " << eps << " of " << expected;
}

/// Passes when two angles in degrees name the same direction (so 359.9999 matches 0).
inline ::testing::AssertionResult SameAngle(float actual, float expected, float eps) {
    const float difference = std::remainder(actual - expected, 360.0f);
    if (std::fabs(difference) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " degrees is " << difference << " away from " << expected;
}

} // namespace engine::mathtest
