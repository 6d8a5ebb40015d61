/*
 * Runs one table of values through the number formatter and compares the exact text. Each row
 * gives a value and how many digits it may show in full; a longer value is cut to three figures
 * and a suffix, as 12,345,678 becomes 12.3M at seven digits.
 */
#include "presentation/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace Kel::Extensions {
namespace {

TEST(NumberTextTest, ShowsNumbersInFullUpToTheirDigitsThenThreeFiguresAndASuffix) {
    // Two rows are limits: the lowest 64-bit value, whose magnitude does not fit a signed 64-bit
    // integer, and 7 with zero digits, which still prints in full.
    const struct {
        std::int64_t value;
        int digits;
        const char* text;
    } cases[] = {
        {0, NumberText::MoneyDigits, "0"},
        {999, NumberText::MoneyDigits, "999"},
        {9'999'999, NumberText::MoneyDigits, "9999999"},
        {10'000'000, NumberText::MoneyDigits, "10.0M"},
        {12'345'678, NumberText::MoneyDigits, "12.3M"},
        {999'999'999, NumberText::MoneyDigits, "999M"},
        {std::numeric_limits<std::int32_t>::max(), NumberText::MoneyDigits, "2.14B"},
        {-12'345'678, NumberText::MoneyDigits, "-12.3M"},
        {-5, NumberText::MoneyDigits, "-5"},
        {99'999, NumberText::LevelDigits, "99999"},
        {100'000, NumberText::LevelDigits, "100K"},
        {123'456, NumberText::LevelDigits, "123K"},
        // Cut, never rounded up: a counter never shows more than there is.
        {999'999, NumberText::LevelDigits, "999K"},
        {1'009'999, NumberText::LevelDigits, "1.00M"},
        {std::numeric_limits<std::int64_t>::min(), NumberText::LevelDigits, "-9.22E"},
        {7, 0, "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::Abbreviated(c.value, c.digits), c.text)
            << c.value << " with " << c.digits << " digits";
}

} // namespace
} // namespace Kel::Extensions
