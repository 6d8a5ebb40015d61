#pragma once

#include "levels/SpawnPointArea.h"
#include "services/PoolID.h"

#include <vector>

namespace Kel::Bowline {

/// One spawn group of a wave: the area it is placed on, one enemy kind per position of the
/// area (position i takes entry i), and the pause before the wave's next group.
struct SpawnInfo {
    SpawnPointArea TargetArea = SpawnPointArea::Mid5HorizontalMidPositionZ;
    std::vector<Managers::Pool::PoolID> SpawnEnemyTypes;
    /// Seconds of game time after this group before the next group of the same wave.
    float WaitNextWaveTime = 2.0f;
};

} // namespace Kel::Bowline
