#pragma once

#include <string>

namespace engine {

/// Why an ad operation did not go through: a code to branch on and a message to log.
struct AdError {
    enum class Code {
        /// The request itself is wrong (an empty ad unit id, a banner load with no banner).
        InvalidRequest,
        /// Ads were requested before the network finished initialising.
        NotInitialized,
        /// The network had no ad to give for that unit.
        NoFill,
        /// The network could not be reached or answered with an error.
        NetworkError,
        /// The consent form could not be loaded or shown.
        ConsentFormFailed,
        /// The ad cannot be shown: destroyed, already shown, or its network is gone.
        AdUnavailable,
        /// Another full-screen ad is on screen.
        AlreadyShowing,
        /// The ad was ready but failed to open.
        ShowFailed,
    };

    Code code = Code::NetworkError;
    std::string message;
};

} // namespace engine
