#pragma once

#include "content/AdsData.h"

#include <memory>

class AdsManager;
class CoinRewarded;

namespace engine {
class SceneObject;
}
namespace Kel::GameMechanics::IncrementalIdle {
class UpgradePanel;
}
namespace Kel::Managers {
class AnalyticsSink;
class SDKManager;
} // namespace Kel::Managers

namespace content {

/// The ads manager on an object of its own under `managers`, with the interstitial, rewarded
/// and banner formats on its children, their units and switches from `ads`.
AdsManager* BuildAds(engine::SceneObject& managers, const AdsData& ads);

/// The analytics manager on `managers`, writing to `records` (none: the records are dropped).
Kel::Managers::SDKManager* AddAnalytics(engine::SceneObject& managers,
                                        std::shared_ptr<Kel::Managers::AnalyticsSink> records);

/// The shop's rewarded offers: on each upgrade button's top corner a "FREE" tag that gains the
/// level for a rewarded ad, and under the row, on its right, the coin offer. They come and go
/// with the row. Returns the coin offer.
CoinRewarded* AddRewardedOffers(Kel::GameMechanics::IncrementalIdle::UpgradePanel& shop);

} // namespace content
