/*
 * Builds the ads objects from an AdsData whose twelve unit strings all differ, then reads them
 * back from the components. A string is spelled from its set and its kind, so a unit copied from
 * the wrong set or kind shows as a plain mismatch, such as "pa/banner" where "ta/banner" was due.
 * The formats are looked up below the manager's owner.
 */
#include "content/AdsContent.h"

#include "ads/AdsManager.h"
#include "ads/BannerAD.h"
#include "ads/InterstitialAD.h"
#include "ads/RewardAD.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>

namespace content {
namespace {

engine::AdUnitIds Units(const std::string& set) {
    return {set + "/banner", set + "/interstitial", set + "/rewarded"};
}

// Each format gets the units of its own kind from every set, and the switches go to the manager.
TEST(AdsContentTest, EachFormatTakesItsOwnUnitsFromTheData) {
    engine::Runtime runtime;
    AdsData data;
    data.TestAds = false;
    data.Banner = true;
    data.TestIDAndorid = Units("ta");
    data.TestIDIos = Units("ti");
    data.AdsIDAndorid = Units("pa");
    data.AdsIDIos = Units("pi");
    AdsManager* ads = BuildAds(*engine::CreateObject("Managers"), data);
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->TestAds);
    EXPECT_TRUE(ads->Banner);

    // An ASSERT leaves only this lambda, so a missing format does not stop the checks of the other
    // two.
    const auto expect = [](const auto* format, const std::string& kind) {
        ASSERT_NE(format, nullptr) << kind;
        EXPECT_EQ(format->TestIDAndorid, "ta/" + kind);
        EXPECT_EQ(format->TestIDIos, "ti/" + kind);
        EXPECT_EQ(format->AdsIDAndorid, "pa/" + kind);
        EXPECT_EQ(format->AdsIDIos, "pi/" + kind);
    };
    expect(ads->Owner().GetComponentInChildren<InterstitialAD>(), "interstitial");
    expect(ads->Owner().GetComponentInChildren<RewardAD>(), "rewarded");
    expect(ads->Owner().GetComponentInChildren<BannerAD>(), "banner");
}

} // namespace
} // namespace content
