#pragma once

#include "engine/math/Vector3.h"
#include "levels/SpawnPointArea.h"

#include <vector>

namespace Kel::Bowline {

/// One spawn area with the world positions of its markers, in position order.
struct SpawnPoint {
    Bowline::SpawnPointArea SpawnPointArea = Bowline::SpawnPointArea::Mid5HorizontalMidPositionZ;
    std::vector<engine::Vector3> SpawnPoints;
};

} // namespace Kel::Bowline
