#pragma once

#include "engine/ads/AdUnitIds.h"

namespace content {

/// The advertisements' settings from assets/ads.json: whether the network's test units are
/// used, whether a banner shows, and the ad units of each format, test and production, per
/// platform.
struct AdsData {
    bool TestAds = true;
    bool Banner = false;
    engine::AdUnitIds TestIDAndorid;
    engine::AdUnitIds TestIDIos;
    engine::AdUnitIds AdsIDAndorid;
    engine::AdUnitIds AdsIDIos;
};

} // namespace content
