#pragma once

namespace engine {

/// The kinds of advertisement the game shows.
enum class AdFormat { Banner, Interstitial, Rewarded };

/// The format's name in lower case, for messages ("interstitial").
constexpr const char* AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    }
    return "unknown";
}

} // namespace engine
