/*
 * Forwards calls made on an ad handle to the network that loaded the ad, reached through state
 * shared by all copies of the handle. On an empty handle, or one whose network is gone, queries
 * return a neutral value and destruction does nothing, while setting a handler needs a loaded ad
 * and showing also needs its network.
 */
#include "engine/ads/FullScreenAd.h"

#include "engine/ads/AdNetwork.h"
#include "engine/core/Log.h"

namespace engine {

AdNetwork* FullScreenAd::Network() const {
    if (!state_)
        return nullptr;
    // The lock keeps the shared pointer cell alive for this read only; it does not own the
    // network, so the raw result must not be stored.
    const std::shared_ptr<AdNetwork*> network = state_->network.lock();
    return network ? *network : nullptr;
}

bool FullScreenAd::CanShow() const {
    AdNetwork* network = Network();
    return network && network->CanShowAd(*this);
}

void FullScreenAd::Destroy() {
    if (AdNetwork* network = Network())
        network->DestroyAd(*this);
}

void FullScreenAd::OnClosed(std::function<void()> handler) {
    ENGINE_REQUIRE(state_, "an empty ad handle has no closed event: wait for a load to succeed");
    state_->closed = std::move(handler);
}

void FullScreenAd::OnFailedToOpen(std::function<void(const AdError&)> handler) {
    ENGINE_REQUIRE(state_,
                   "an empty ad handle has no failed-to-open event: wait for a load to succeed");
    state_->failedToOpen = std::move(handler);
}

const std::string& FullScreenAd::ResponseDescription() const {
    // Static, so the reference returned for an empty handle stays valid.
    static const std::string none;
    return state_ ? state_->responseDescription : none;
}

void FullScreenAd::ShowWithReward(AdRewardCallback onReward) {
    ENGINE_REQUIRE(state_, "cannot show an empty ad handle: show only an ad that has loaded");
    AdNetwork* network = Network();
    ENGINE_REQUIRE(network, std::string("cannot show the ") + AdFormatName(state_->format) +
                                " ad: the ad network that loaded it is gone; load a new one");
    network->ShowAd(*this, std::move(onReward));
}

} // namespace engine
