/*
 * Converts colours to and from hex text by way of whole bytes, so a byte read by FromHex comes
 * back unchanged from ToHex, while values between two bytes are rounded.
 */
#include "engine/math/Color.h"

#include <ostream>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::uint8_t ToByte(float channel) {
    if (!(channel > 0.0f)) // also catches NaN
        return 0;
    // 0.5 becomes 127.5, which lround takes away from zero to 128, written as "80".
    return static_cast<std::uint8_t>(std::lround(math::Clamp01(channel) * 255.0f));
}

} // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8)
        return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "7F" gives 7 * 16 + 15 = 127; i / 2 turns the digit position into the channel.
        bytes[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::string Color::ToHex() const {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (float channel : {r, g, b, a}) {
        const std::uint8_t byte = ToByte(channel);
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, Color c) {
    return out << "Color(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

} // namespace engine
