#pragma once

#include "engine/ads/AdError.h"
#include "engine/ads/AdFormat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class AdNetwork;

/// Pays the reward of a rewarded ad: what kind of reward and how much.
using AdRewardCallback = std::function<void(const std::string& type, int amount)>;

/// A loaded interstitial or rewarded ad. A plain value: copies name the same ad, and the
/// handlers set through any copy are the ad's. Empty until a load hands one over; once its
/// network is gone it can no longer be shown. Events run during a later `Runtime::Step`.
class FullScreenAd {
public:
    FullScreenAd() = default;

    /// True when the handle names an ad (it may have been shown or destroyed since).
    explicit operator bool() const { return state_ != nullptr; }
    /// Unique within its network; 0 for an empty handle.
    std::uint64_t Id() const { return state_ ? state_->id : 0; }
    AdFormat Format() const { return state_ ? state_->format : AdFormat::Interstitial; }
    /// Loaded, not yet shown or destroyed, and no other ad is on screen.
    bool CanShow() const;
    /// Takes the ad down (also from the screen) and frees it: a later show fails to open,
    /// and a showing ad ends without its reward or its closed event.
    void Destroy();

    /// Runs when the ad leaves the screen after it was shown; replaces the previous handler.
    void OnClosed(std::function<void()> handler);
    /// Runs when a show did not open, with the reason; replaces the previous handler.
    void OnFailedToOpen(std::function<void(const AdError&)> handler);
    /// A printable account of where the ad came from, for the log.
    const std::string& ResponseDescription() const;

protected:
    /// Puts the ad on screen; `onReward` is empty for an interstitial.
    void ShowWithReward(AdRewardCallback onReward);

private:
    friend class AdNetwork;

    struct State {
        std::uint64_t id = 0;
        AdFormat format = AdFormat::Interstitial;
        std::string responseDescription;
        std::function<void()> closed;
        std::function<void(const AdError&)> failedToOpen;
        // Reads as empty once the network is destroyed.
        std::weak_ptr<AdNetwork*> network;
    };

    AdNetwork* Network() const;

    std::shared_ptr<State> state_;
};

} // namespace engine
