#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Kel::Managers::Audio {

/// The game's sound effects. A member's value is the index of its entry in the sound data.
enum class AudioID : std::int32_t {
    /// The bow is drawn as the player starts holding; stopped when the shot is released.
    Stretch = 0,
    /// The bowstring as the shot is released.
    Release = 1,
    /// An enemy takes a hit.
    ShotEnemy = 2,
    /// The arrows leave, together with Release.
    Fly = 3,
};

/// Number of sounds; values run from 0 to AudioIDCount - 1.
inline constexpr int AudioIDCount = 4;

inline constexpr std::array<std::string_view, AudioIDCount> AudioIDNames = {"Stretch", "Release",
                                                                            "ShotEnemy", "Fly"};

/// True for a value that names a sound.
constexpr bool IsAudioID(AudioID id) {
    const auto value = static_cast<std::int32_t>(id);
    return value >= 0 && value < AudioIDCount;
}

/// The member's name ("Release"); empty for a value that names no sound.
constexpr std::string_view AudioIDName(AudioID id) {
    return IsAudioID(id) ? AudioIDNames[static_cast<std::size_t>(id)] : std::string_view();
}

/// The sound with that member name, if there is one.
constexpr std::optional<AudioID> AudioIDFromName(std::string_view name) {
    for (std::size_t i = 0; i < AudioIDNames.size(); ++i)
        if (AudioIDNames[i] == name)
            return static_cast<AudioID>(i);
    return std::nullopt;
}

} // namespace Kel::Managers::Audio
