/*
 * Turns a 64-bit number into short counter text with integer arithmetic alone, so extra digits are
 * cut and never rounded.
 */
#include "presentation/NumberText.h"

#include <array>
#include <cstdint>

namespace Kel::Extensions {

std::string NumberText::Abbreviated(std::int64_t value, int maxDigits) {
    // Counted on the magnitude as unsigned, so the most negative value has one too.
    const std::uint64_t magnitude =
        value < 0 ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string sign = value < 0 ? "-" : "";
    std::uint64_t limit = 1;
    // limit becomes 10 to the power maxDigits, the smallest magnitude to be shortened. The second
    // test stops it at 10^19, before it would overflow; no 64-bit signed value reaches that.
    for (int i = 0; i < maxDigits && limit <= UINT64_MAX / 10; ++i)
        limit *= 10;
    if (maxDigits < 1 || magnitude < limit)
        return sign + std::to_string(magnitude);

    constexpr std::array<char, 6> suffixes{'K', 'M', 'B', 'T', 'Q', 'E'};
    std::size_t step = 0;
    std::uint64_t unit = 1000;
    // For 1,234,567, unit 1000 still leaves 1234, so the loop moves on to 1,000,000 and M.
    while (step + 1 < suffixes.size() && magnitude / unit >= 1000) {
        unit *= 1000;
        ++step;
    }
    const std::uint64_t whole = magnitude / unit;
    // Three significant figures: 1.23M, 12.3M, 123M.
    const std::uint64_t rest = magnitude % unit;
    std::string text = sign + std::to_string(whole);
    if (whole < 10) {
        // For 1,050,000 the rest of 50,000 gives 5 hundredths, written as 0 and 5 to keep the
        // zero: 1.05M.
        const std::uint64_t hundredths = rest / (unit / 100);
        text += "." + std::to_string(hundredths / 10) + std::to_string(hundredths % 10);
    } else if (whole < 100) {
        text += "." + std::to_string(rest / (unit / 10));
    }
    return text + suffixes[step];
}

} // namespace Kel::Extensions
