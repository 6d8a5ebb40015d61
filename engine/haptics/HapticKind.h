#pragma once

namespace engine {

/// The haptic patterns a device can play; the game names the kind and the device decides
/// how it feels. `None` plays nothing.
enum class HapticKind {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None
};

/// Number of kinds, `None` included; for tables indexed by kind.
inline constexpr int HapticKindCount = static_cast<int>(HapticKind::None) + 1;

} // namespace engine
