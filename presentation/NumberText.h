#pragma once

#include <cstdint>
#include <string>

namespace Kel::Extensions {

/// Numbers for counters that must fit their plate: in full while they have at most
/// `maxDigits` digits, beyond that three significant figures and a suffix (K, M, B, T),
/// cut rather than rounded so that a counter never shows more than there is.
class NumberText {
public:
    /// Digits the money counter shows in full (9,999,999; 10,000,000 reads "10.0M").
    static constexpr int MoneyDigits = 7;
    /// Digits a level disc shows in full (99,999; 100,000 reads "100K").
    static constexpr int LevelDigits = 5;

    /// A `maxDigits` below 1 shows every number in full.
    static std::string Abbreviated(std::int64_t value, int maxDigits);
};

} // namespace Kel::Extensions
