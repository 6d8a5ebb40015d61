#pragma once

#include "core/EventArgs.h"

#include <cstdint>

namespace Kel::Managers::Events {

/// What the level manager tells everyone once a level is in place.
class LevelLoadedArgs : public EventArgs {
public:
    LevelLoadedArgs(std::int32_t tutorialLevelCount, std::int32_t totalLevelCount, bool shuffle,
                    bool sceneMode, bool useManagerSceneLightSettings)
        : tutorialLevelCount(tutorialLevelCount), totalLevelCount(totalLevelCount),
          shuffle(shuffle), sceneMode(sceneMode),
          useManagerSceneLightSettings(useManagerSceneLightSettings) {}

    /// Leading levels that the endless loop leaves out.
    std::int32_t tutorialLevelCount;
    std::int32_t totalLevelCount;
    /// Whether the loop is played in a random order.
    bool shuffle;
    /// True for a level that is a whole scene, false for a placed template.
    bool sceneMode;
    /// True when the manager scene stays the active scene.
    bool useManagerSceneLightSettings;
};

} // namespace Kel::Managers::Events
