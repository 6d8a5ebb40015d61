#pragma once

#include "engine/ads/AdNetwork.h"
#include "engine/ads/ShowingAd.h"
#include "engine/ads/SimulatedAdSettings.h"
#include "engine/math/Random.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// An ad network that reaches no service: it answers after the configured delays, fills by
/// a seeded roll, and keeps a shown ad "on screen" for its duration in real time (ads pause
/// the game, so game time would stand still). A window program draws what `Showing`
/// reports and passes the player's close press to `CloseShowingAd`.
class SimulatedAdNetwork final : public AdNetwork {
public:
    explicit SimulatedAdNetwork(SimulatedAdSettings settings = {});

    /// The behaviour in force; changes apply to later requests (the seed only at creation).
    SimulatedAdSettings& Settings() { return settings_; }
    const SimulatedAdSettings& Settings() const { return settings_; }

    void RequestConsentUpdate(ConsentCallback done) override;
    bool ConsentFormRequired() const override { return consent_ == Consent::Required; }
    void ShowConsentFormIfRequired(ConsentCallback done) override;
    bool CanRequestAds() const override;

    void Initialize(std::function<void()> done) override;
    bool Initialized() const override { return initialized_; }

    void LoadInterstitial(std::string_view unitId, InterstitialLoadCallback done) override;
    void LoadRewarded(std::string_view unitId, RewardedLoadCallback done) override;

    void CreateBanner(std::string_view unitId, BannerPosition position) override;
    void LoadBanner() override;
    void DestroyBanner() override;
    bool HasBanner() const override { return banner_.has_value(); }
    bool BannerVisible() const override { return banner_ && banner_->loaded; }
    /// Where the banner is drawn, while one is visible.
    std::optional<BannerPosition> VisibleBannerPosition() const;

    void Advance(double realNow) override;

    /// The full-screen ad on screen, if any.
    std::optional<ShowingAd> Showing() const;
    /// The player pressed close. Refused (false) when nothing shows or the close button is
    /// not there yet; `OnClosed` follows on the next frame, without a reward for a rewarded
    /// ad that had not completed.
    bool CloseShowingAd();

protected:
    bool CanShowAd(const FullScreenAd& ad) const override;
    void ShowAd(const FullScreenAd& ad, AdRewardCallback onReward) override;
    void DestroyAd(const FullScreenAd& ad) override;

private:
    enum class Consent { Unknown, Required, NotRequired, Obtained, Refused };
    enum class AdStage { Ready, Showing, Shown };

    struct LoadedAd {
        FullScreenAd handle;
        AdStage stage = AdStage::Ready;
    };
    struct OnScreen {
        FullScreenAd ad;
        AdRewardCallback onReward;
        double shownAt = 0;
        double duration = 0;
        bool completed = false;
    };
    struct Banner {
        std::string unitId;
        BannerPosition position = BannerPosition::Bottom;
        std::uint64_t generation = 0;
        bool loaded = false;
    };
    struct Delivery {
        double due = 0;
        std::uint64_t order = 0;
        // The advance during which it was queued; it runs in a later one.
        std::uint64_t queuedInAdvance = 0;
        std::function<void()> run;
    };

    template <class Ad>
    void Load(AdFormat format, std::string_view unitId,
              std::function<void(Ad, std::optional<AdError>)> done);
    /// Why a load for the unit cannot even be tried, if it cannot.
    std::optional<AdError> RefuseLoad(AdFormat format, std::string_view unitId) const;
    /// Rolls the fill and applies the injected failure; empty when an ad is served.
    std::optional<AdError> ServeOrFail(AdFormat format, const std::string& unitId);
    double LoadLatency() const;
    double DurationOf(AdFormat format) const;

    /// Runs `action` in the first advance after this one that is at least `delay` later.
    void Queue(double delay, std::function<void()> action);
    void RunDueDeliveries();
    void AdvanceShowing();
    /// Takes the showing ad off the screen; it can never be shown again.
    void EndShowing();

    SimulatedAdSettings settings_;
    Random random_;
    double now_ = 0;
    std::uint64_t advances_ = 0;
    std::uint64_t nextDeliveryOrder_ = 0;
    std::vector<Delivery> pending_;

    Consent consent_ = Consent::Unknown;
    bool initialized_ = false;
    std::map<std::uint64_t, LoadedAd> ads_;
    std::optional<OnScreen> showing_;
    std::optional<Banner> banner_;
    std::uint64_t bannerGeneration_ = 0;
};

} // namespace engine
