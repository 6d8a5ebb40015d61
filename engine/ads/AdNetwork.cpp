/*
 * Holds what ad networks share: creating the state behind each ad handle and running the handlers
 * for ad and banner events. Derived networks decide when an event is due and call the Deliver
 * methods.
 */
#include "engine/ads/AdNetwork.h"

#include "engine/core/Log.h"

namespace engine {

// The anchor holds this object's address and goes away with it, which is how a handle's weak
// reference expires.
AdNetwork::AdNetwork() : anchor_(std::make_shared<AdNetwork*>(this)) {}

AdNetwork::~AdNetwork() = default;

std::shared_ptr<FullScreenAd::State> AdNetwork::NewAdState(AdFormat format,
                                                           std::string description) {
    auto state = std::make_shared<FullScreenAd::State>();
    // Ids start at 1 and are not reused within one network.
    state->id = nextAdId_++;
    state->format = format;
    state->responseDescription = std::move(description);
    state->network = anchor_;
    return state;
}

void AdNetwork::DeliverClosed(const FullScreenAd& ad) {
    // A close without a handler is dropped silently, unlike the failures below, which are logged.
    if (!ad.state_ || !ad.state_->closed)
        return;
    auto handler = ad.state_->closed;
    handler();
}

void AdNetwork::DeliverFailedToOpen(const FullScreenAd& ad, const AdError& error) {
    // Nobody listens: the log keeps the failure from going unnoticed.
    if (!ad.state_ || !ad.state_->failedToOpen) {
        Log::Error("an ad failed to open: " + error.message);
        return;
    }
    auto handler = ad.state_->failedToOpen;
    handler(error);
}

void AdNetwork::DeliverBannerLoaded() {
    if (!bannerLoaded_)
        return;
    // Assigning to the stored std::function while it runs would destroy the callable in use, hence
    // the call through a copy.
    auto handler = bannerLoaded_;
    handler();
}

void AdNetwork::DeliverBannerFailedToLoad(const AdError& error) {
    if (!bannerFailedToLoad_) {
        Log::Error("the banner failed to load: " + error.message);
        return;
    }
    auto handler = bannerFailedToLoad_;
    handler(error);
}

} // namespace engine
