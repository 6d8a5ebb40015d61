/*
 * Plays the part of an ad service on a clock that moves only in Advance. Requests queue an action
 * with a due time and a later Advance runs it, so the results of loads, consent steps and failed
 * shows never arrive inside the call that asked for them. Loaded ads live in ads_, where their
 * stage moves towards Shown and never back, and showing_ holds the one on screen. Initialize must
 * have completed before a load is accepted.
 */
#include "engine/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Real time adds up float frame deltas; a due time this close counts as reached.
constexpr double TimeSlack = 1e-9;

// Negative, infinite and NaN settings all become 0, so such a latency means the next advance
// rather than a delivery that never comes due.
double NonNegative(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
}

} // namespace

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed) {}

// Consent --------------------------------------------------------------------------------

void SimulatedAdNetwork::RequestConsentUpdate(ConsentCallback done) {
    Queue(0, [this, done = std::move(done)] {
        std::optional<AdError> error;
        // A failed update leaves the consent state as it was. An answer already given, Obtained or
        // Refused, survives later updates, so the player is not asked again.
        if (settings_.consentUpdateFails)
            error = AdError{AdError::Code::NetworkError,
                            "the consent information could not be updated (simulated network "
                            "error)"};
        else if (consent_ != Consent::Obtained && consent_ != Consent::Refused)
            consent_ = settings_.consentRequired ? Consent::Required : Consent::NotRequired;
        if (done)
            done(error);
    });
}

void SimulatedAdNetwork::ShowConsentFormIfRequired(ConsentCallback done) {
    Queue(0, [this, done = std::move(done)] {
        std::optional<AdError> error;
        // NotRequired, Obtained and Refused match no branch: the state stays and done gets no
        // error. A failed form keeps Required, so it can be tried again.
        if (consent_ == Consent::Unknown)
            error = AdError{AdError::Code::InvalidRequest,
                            "the consent form cannot be shown before the consent information "
                            "is known; call RequestConsentUpdate first"};
        else if (consent_ == Consent::Required && settings_.consentFormFails)
            error = AdError{AdError::Code::ConsentFormFailed,
                            "the consent form could not be loaded (simulated failure)"};
        else if (consent_ == Consent::Required)
            // Headless play answers the form at once.
            consent_ = settings_.consentRefused ? Consent::Refused : Consent::Obtained;
        if (done)
            done(error);
    });
}

bool SimulatedAdNetwork::CanRequestAds() const {
    return consent_ == Consent::NotRequired || consent_ == Consent::Obtained;
}

// Start-up and loads ---------------------------------------------------------------------

void SimulatedAdNetwork::Initialize(std::function<void()> done) {
    Queue(0, [this, done = std::move(done)] {
        initialized_ = true;
        if (done)
            done();
    });
}

void SimulatedAdNetwork::LoadInterstitial(std::string_view unitId, InterstitialLoadCallback done) {
    Load<InterstitialAd>(AdFormat::Interstitial, unitId, std::move(done));
}

void SimulatedAdNetwork::LoadRewarded(std::string_view unitId, RewardedLoadCallback done) {
    Load<RewardedAd>(AdFormat::Rewarded, unitId, std::move(done));
}

template <class Ad>
void SimulatedAdNetwork::Load(AdFormat format, std::string_view unitId,
                              std::function<void(Ad, std::optional<AdError>)> done) {
    std::string unit(unitId);
    // A refusal skips the latency and returns before the fill is rolled, so it uses up no random
    // number.
    if (std::optional<AdError> refusal = RefuseLoad(format, unit)) {
        Queue(0, [done = std::move(done), error = std::move(*refusal)] {
            if (done)
                done(Ad{}, error);
        });
        return;
    }
    // The outcome is fixed at request time: changing the fill rate or the injected error while the
    // load is pending does not alter it. This must also read unit before the capture below moves
    // it away.
    std::optional<AdError> failure = ServeOrFail(format, unit);
    Queue(LoadLatency(), [this, format, unit = std::move(unit), done = std::move(done),
                          failure = std::move(failure)] {
        if (!done)
            return; // nobody to hand the ad to
        if (failure) {
            done(Ad{}, failure);
            return;
        }
        Ad ad = MakeAd<Ad>(format, std::string("simulated ") + AdFormatName(format) +
                                       " ad for unit '" + unit + "'");
        // Registered before done runs, so the callback can show the ad at once. The entry shares
        // the handle's state and stays, even after the ad was shown, until DestroyAd removes it.
        ads_.emplace(ad.Id(), LoadedAd{ad});
        done(ad, std::nullopt);
    });
}

std::optional<AdError> SimulatedAdNetwork::RefuseLoad(AdFormat format,
                                                      std::string_view unitId) const {
    const std::string name = AdFormatName(format);
    const std::string anAd = (format == AdFormat::Interstitial ? "an " : "a ") + name + " ad";
    if (unitId.empty())
        return AdError{AdError::Code::InvalidRequest, "cannot load " + anAd +
                                                          ": its ad unit id is empty; set the " +
                                                          name + " unit id in the ad settings"};
    if (!initialized_)
        return AdError{AdError::Code::NotInitialized,
                       "cannot load " + anAd + " for unit '" + std::string(unitId) +
                           "' before the ad network is initialised; call Initialize and load "
                           "once it has completed"};
    return std::nullopt;
}

std::optional<AdError> SimulatedAdNetwork::ServeOrFail(AdFormat format, const std::string& unitId) {
    // Every load rolls, so the fills of a seed do not depend on which errors are injected.
    const double rate = std::isfinite(settings_.fillRate) ? settings_.fillRate : 0.0;
    // With a rate of 0.3 a roll of 0.25 fills and one of 0.4 does not; a rate of 1 or more fills
    // whatever the roll.
    const float roll = random_.Value();
    const bool filled = rate >= 1 || roll < rate;
    const std::string name = AdFormatName(format);
    if (settings_.injectLoadError)
        return AdError{AdError::Code::NetworkError,
                       "the " + name + " ad request for unit '" + unitId +
                           "' got no answer (simulated network error)"};
    if (!filled)
        return AdError{AdError::Code::NoFill,
                       "no " + name + " ad was available for unit '" + unitId + "' (no fill)"};
    return std::nullopt;
}

double SimulatedAdNetwork::LoadLatency() const {
    return NonNegative(settings_.loadLatencySeconds);
}

double SimulatedAdNetwork::DurationOf(AdFormat format) const {
    return NonNegative(format == AdFormat::Rewarded ? settings_.rewardedSeconds
                                                    : settings_.interstitialSeconds);
}

// Full-screen ads ------------------------------------------------------------------------

bool SimulatedAdNetwork::CanShowAd(const FullScreenAd& ad) const {
    const auto found = ads_.find(ad.Id());
    // An injected show error is not foreseen here, so this may be true for a show that then fails
    // to open.
    return found != ads_.end() && found->second.stage == AdStage::Ready && !showing_;
}

void SimulatedAdNetwork::ShowAd(const FullScreenAd& ad, AdRewardCallback onReward) {
    const std::string name = AdFormatName(ad.Format());
    // The queued action holds its own copy of the handle, which keeps the ad's handlers alive
    // until the failure is delivered.
    auto failToOpen = [&](AdError::Code code, std::string message) {
        Queue(0,
              [ad, error = AdError{code, std::move(message)}] { DeliverFailedToOpen(ad, error); });
    };
    const auto found = ads_.find(ad.Id());
    if (found == ads_.end())
        return failToOpen(AdError::Code::AdUnavailable,
                          "the " + name + " ad was destroyed and cannot be shown; load a new one");
    LoadedAd& loaded = found->second;
    if (loaded.stage == AdStage::Showing)
        return failToOpen(AdError::Code::AlreadyShowing,
                          "the " + name + " ad is already on screen");
    if (loaded.stage == AdStage::Shown)
        return failToOpen(AdError::Code::AdUnavailable,
                          "the " + name +
                              " ad has already been shown; an ad shows once, load a "
                              "new one");
    // The ad stays Ready here, so it can still be shown once the other one has closed.
    if (showing_)
        return failToOpen(AdError::Code::AlreadyShowing,
                          "another ad is on screen; show the " + name + " ad after it has closed");
    if (settings_.injectShowError) {
        loaded.stage = AdStage::Shown; // a failed ad is spent, as a real one would be
        return failToOpen(AdError::Code::ShowFailed,
                          "the " + name + " ad failed to open (simulated failure)");
    }
    loaded.stage = AdStage::Showing;
    if (ad.Format() != AdFormat::Rewarded)
        onReward = {};
    // Start time and duration are fixed here, so later changes to the duration settings do not
    // affect a running ad.
    showing_ = OnScreen{ad, std::move(onReward), now_, DurationOf(ad.Format()), false};
}

void SimulatedAdNetwork::DestroyAd(const FullScreenAd& ad) {
    // Dropping showing_ also drops its reward callback, and no closed event is queued.
    if (showing_ && showing_->ad.Id() == ad.Id())
        showing_.reset();
    ads_.erase(ad.Id());
}

std::optional<ShowingAd> SimulatedAdNetwork::Showing() const {
    if (!showing_)
        return std::nullopt;
    // A 5-second ad shown at 10 has 2 seconds left when now_ is 13. A completed ad reports exactly
    // 0, since TimeSlack may complete it a hair before the difference gets there.
    const double remaining =
        showing_->completed ? 0.0 : std::max(0.0, showing_->duration - (now_ - showing_->shownAt));
    return ShowingAd{showing_->ad.Format(), remaining, settings_.skippable || showing_->completed};
}

bool SimulatedAdNetwork::CloseShowingAd() {
    if (!showing_ || !(settings_.skippable || showing_->completed))
        return false;
    // Copied out because EndShowing clears the record it lives in. The reward callback goes with
    // that record, so an ad closed before it completed pays nothing.
    const FullScreenAd ad = showing_->ad;
    EndShowing();
    Queue(0, [this, ad] {
        if (ads_.count(ad.Id())) // a destroyed ad has no more events
            DeliverClosed(ad);
    });
    return true;
}

// Callers must make sure an ad is showing: showing_ is read unchecked.
void SimulatedAdNetwork::EndShowing() {
    const auto found = ads_.find(showing_->ad.Id());
    if (found != ads_.end())
        found->second.stage = AdStage::Shown;
    showing_.reset();
}

void SimulatedAdNetwork::AdvanceShowing() {
    if (!showing_ || showing_->completed ||
        now_ - showing_->shownAt + TimeSlack < showing_->duration)
        return;
    // Set before the callback runs, so the reward is paid once and CloseShowingAd already accepts
    // a close from inside it.
    showing_->completed = true;
    const FullScreenAd ad = showing_->ad;
    // Called through a copy, because the callback may close or destroy the ad and with it the
    // stored function.
    if (const AdRewardCallback reward = showing_->onReward)
        reward(settings_.rewardType, settings_.rewardAmount);
    if (!settings_.closesByItself)
        return;
    // The reward may already have closed or destroyed it.
    if (!showing_ || showing_->ad.Id() != ad.Id())
        return;
    // The screen is cleared first, so the closed handler can show the next ad at once.
    EndShowing();
    DeliverClosed(ad);
}

// Banner ---------------------------------------------------------------------------------

void SimulatedAdNetwork::CreateBanner(std::string_view unitId, BannerPosition position) {
    // Replaces any earlier banner. The new generation makes loads still pending for the old one
    // end silently, and the new banner stays invisible until its own load succeeds.
    banner_ = Banner{std::string(unitId), position, ++bannerGeneration_, false};
}

void SimulatedAdNetwork::LoadBanner() {
    if (!banner_) {
        Queue(0, [this] {
            DeliverBannerFailedToLoad(
                {AdError::Code::InvalidRequest,
                 "cannot load a banner: there is none; call CreateBanner first"});
        });
        return;
    }
    const std::uint64_t generation = banner_->generation;
    std::optional<AdError> failure = RefuseLoad(AdFormat::Banner, banner_->unitId);
    const double delay = failure ? 0.0 : LoadLatency();
    if (!failure)
        failure = ServeOrFail(AdFormat::Banner, banner_->unitId);
    Queue(delay, [this, generation, failure = std::move(failure)] {
        if (!banner_ || banner_->generation != generation)
            return; // destroyed or replaced meanwhile
        // A failure does not touch loaded, so a banner that is already visible stays visible when
        // a reload fails.
        if (failure) {
            DeliverBannerFailedToLoad(*failure);
            return;
        }
        banner_->loaded = true;
        DeliverBannerLoaded();
    });
}

void SimulatedAdNetwork::DestroyBanner() {
    banner_.reset();
}

std::optional<BannerPosition> SimulatedAdNetwork::VisibleBannerPosition() const {
    if (!BannerVisible())
        return std::nullopt;
    return banner_->position;
}

// Time -----------------------------------------------------------------------------------

void SimulatedAdNetwork::Advance(double realNow) {
    // The clock never runs backwards, and a non-finite time leaves it where it was.
    if (std::isfinite(realNow))
        now_ = std::max(now_, realNow);
    ++advances_;
    // Goes before the deliveries, so an ad that closes by itself has left the screen when a load
    // finishing in this advance hands over the next one.
    AdvanceShowing();
    RunDueDeliveries();
}

void SimulatedAdNetwork::Queue(double delay, std::function<void()> action) {
    pending_.push_back(
        {now_ + NonNegative(delay), nextDeliveryOrder_++, advances_, std::move(action)});
}

void SimulatedAdNetwork::RunDueDeliveries() {
    std::vector<Delivery> due;
    std::vector<Delivery> later;
    for (Delivery& delivery : pending_) {
        // Both conditions must hold: an action queued at 2.0 with a delay of 0.5 waits until 2.5,
        // and one with no delay still waits for the next advance, even if the clock stands still.
        const bool ready = delivery.queuedInAdvance < advances_ && delivery.due <= now_ + TimeSlack;
        (ready ? due : later).push_back(std::move(delivery));
    }
    // Settled before any action runs, because actions may call Queue, which appends to pending_.
    pending_ = std::move(later);
    // Earliest due time first; std::sort is not stable, so the queuing order has to break ties.
    std::sort(due.begin(), due.end(), [](const Delivery& a, const Delivery& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // What these queue waits for the next advance.
    for (Delivery& delivery : due)
        delivery.run();
}

} // namespace engine
