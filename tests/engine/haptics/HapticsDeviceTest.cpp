/*
 * Checks how Runtime passes haptic requests to the installed device, and how
 * RecordingHapticsDevice keeps them for inspection. Calls go through runtime.Haptics(); the
 * recorder stores the kind and options of each Play in order and only counts Stop. The runtime
 * owns the device, so a test that inspects it keeps its own reference from before the handover.
 */
#include "engine/haptics/RecordingHapticsDevice.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

TEST(HapticsDeviceTest, TheRuntimeStartsWithADeviceThatSupportsNothing) {
    Runtime runtime;
    EXPECT_FALSE(runtime.Haptics().SupportsPatterns());
    // Nothing to compare here: without a real device the calls just have to return.
    runtime.Haptics().Play(HapticKind::HeavyImpact, {});
    runtime.Haptics().Stop();

    runtime.SetHapticsDevice(std::make_unique<RecordingHapticsDevice>());
    EXPECT_TRUE(runtime.Haptics().SupportsPatterns());
    // Null brings back a device that supports nothing, so Haptics() still has something to refer
    // to.
    runtime.SetHapticsDevice(nullptr);
    EXPECT_FALSE(runtime.Haptics().SupportsPatterns());
}

TEST(HapticsDeviceTest, RecordsEveryRequestInOrderWithItsOptions) {
    Runtime runtime;
    auto owned = std::make_unique<RecordingHapticsDevice>(false);
    // Taken before the move, which leaves `owned` null; it stays valid while the runtime keeps
    // this device.
    RecordingHapticsDevice& device = *owned;
    runtime.SetHapticsDevice(std::move(owned));
    SceneObject* host = CreateObject("haptics host");

    HapticOptions plain;
    plain.rumble = false;
    HapticOptions hosted;
    hosted.fallbackVibration = false;
    hosted.host = host;
    hosted.controllerId = 2;

    HapticsDevice& haptics = runtime.Haptics();
    EXPECT_FALSE(haptics.SupportsPatterns());
    // Recorded although patterns are unsupported at this point.
    haptics.Play(HapticKind::SoftImpact, plain);
    device.SetSupportsPatterns(true);
    EXPECT_TRUE(haptics.SupportsPatterns());
    haptics.Play(HapticKind::Success, hosted);
    haptics.Stop();
    haptics.Play(HapticKind::SoftImpact, {});

    EXPECT_EQ(device.PlayedKinds(),
              (std::vector<HapticKind>{HapticKind::SoftImpact, HapticKind::Success,
                                       HapticKind::SoftImpact}));
    const auto& played = device.Played();
    // `plain` changes only rumble, so the other values here are the defaults of HapticOptions.
    EXPECT_TRUE(played[0].options.fallbackVibration);
    EXPECT_FALSE(played[0].options.rumble);
    EXPECT_FALSE(played[0].options.host);
    EXPECT_EQ(played[0].options.controllerId, -1);
    EXPECT_FALSE(played[1].options.fallbackVibration);
    EXPECT_TRUE(played[1].options.rumble);
    EXPECT_EQ(played[1].options.host.Get(), host);
    EXPECT_EQ(played[1].options.controllerId, 2);
    EXPECT_EQ(device.StopCount(), 1);

    // The record holds the host weakly: once destroyed it reads as absent, not dangling.
    DestroyNow(host);
    EXPECT_FALSE(device.Played()[1].options.host);

    device.Clear();
    EXPECT_TRUE(device.Played().empty());
    EXPECT_EQ(device.StopCount(), 0);
}

} // namespace
} // namespace engine
