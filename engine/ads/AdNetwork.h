#pragma once

#include "engine/ads/AdError.h"
#include "engine/ads/AdFormat.h"
#include "engine/ads/BannerPosition.h"
#include "engine/ads/FullScreenAd.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The advertising service: the player's consent, start-up, interstitial and rewarded ads,
/// and a banner. Main thread only. Every callback and event runs during `Runtime::Step`, in
/// the network's frame update after the request at the earliest, never inside the call that
/// asked, so a caller can finish what it is doing before the answer arrives.
class AdNetwork {
public:
    /// The end of a consent step: empty when it went through, else what went wrong.
    using ConsentCallback = std::function<void(std::optional<AdError> error)>;
    /// The end of a load: the ad, or an empty handle and the error.
    using InterstitialLoadCallback =
        std::function<void(InterstitialAd ad, std::optional<AdError> error)>;
    using RewardedLoadCallback = std::function<void(RewardedAd ad, std::optional<AdError> error)>;

    AdNetwork();
    virtual ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    /// Asks whether this player must give consent before ads may be requested. May fail.
    virtual void RequestConsentUpdate(ConsentCallback done) = 0;
    /// True once an update has found that the player still has to answer the form.
    virtual bool ConsentFormRequired() const = 0;
    /// Shows the consent form when one is required, else completes at once. May fail.
    virtual void ShowConsentFormIfRequired(ConsentCallback done) = 0;
    /// True once consent is known to allow ads (given, or not needed for this player).
    virtual bool CanRequestAds() const = 0;

    /// Starts the network; `done` runs on completion. Ads load only after that.
    virtual void Initialize(std::function<void()> done) = 0;
    virtual bool Initialized() const = 0;

    /// Loads one ad for the unit; `done` gets the ad or the error.
    virtual void LoadInterstitial(std::string_view unitId, InterstitialLoadCallback done) = 0;
    virtual void LoadRewarded(std::string_view unitId, RewardedLoadCallback done) = 0;

    /// Makes the (one) banner for the unit, replacing any banner there was; shown once loaded.
    virtual void CreateBanner(std::string_view unitId, BannerPosition position) = 0;
    /// Loads an ad into the banner; `OnBannerLoaded` or `OnBannerFailedToLoad` follows.
    virtual void LoadBanner() = 0;
    /// Removes the banner from the screen; a load still under way is forgotten.
    virtual void DestroyBanner() = 0;
    virtual bool HasBanner() const = 0;
    /// A banner exists and has an ad on screen.
    virtual bool BannerVisible() const = 0;
    /// Replace the banner's event handlers; they stay across banners.
    void OnBannerLoaded(std::function<void()> handler) { bannerLoaded_ = std::move(handler); }
    void OnBannerFailedToLoad(std::function<void(const AdError&)> handler) {
        bannerFailedToLoad_ = std::move(handler);
    }

    /// Called by the runtime every frame with its real time (seconds), which keeps running
    /// while the game is paused for an ad; delivers what has come due.
    virtual void Advance(double /*realNow*/) {}

protected:
    friend class FullScreenAd;

    /// The operations behind an ad handle; `ad` was made by this network.
    virtual bool CanShowAd(const FullScreenAd& ad) const = 0;
    virtual void ShowAd(const FullScreenAd& ad, AdRewardCallback onReward) = 0;
    virtual void DestroyAd(const FullScreenAd& ad) = 0;

    /// A new handle of this network, with an id no other ad of it has.
    template <class Ad>
    Ad MakeAd(AdFormat format, std::string responseDescription) {
        Ad ad;
        static_cast<FullScreenAd&>(ad).state_ = NewAdState(format, std::move(responseDescription));
        return ad;
    }
    /// Run the handlers of an ad or the banner (each copied first, so it may replace itself).
    static void DeliverClosed(const FullScreenAd& ad);
    static void DeliverFailedToOpen(const FullScreenAd& ad, const AdError& error);
    void DeliverBannerLoaded();
    void DeliverBannerFailedToLoad(const AdError& error);

private:
    std::shared_ptr<FullScreenAd::State> NewAdState(AdFormat format, std::string description);

    // Handles hold it weakly, so they can tell when the network is gone.
    std::shared_ptr<AdNetwork*> anchor_;
    std::uint64_t nextAdId_ = 1;
    std::function<void()> bannerLoaded_;
    std::function<void(const AdError&)> bannerFailedToLoad_;
};

} // namespace engine
