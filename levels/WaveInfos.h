#pragma once

#include "levels/SpawnInfo.h"

#include <vector>

namespace Kel::Bowline {

/// One wave: its spawn groups, played in order.
struct WaveInfos {
    std::vector<SpawnInfo> Wave;
};

} // namespace Kel::Bowline
