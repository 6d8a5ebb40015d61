#pragma once

#include "engine/scene/Component.h"
#include "levels/WaveInfos.h"

#include <vector>

namespace Kel::Bowline {

/// Sits on each variant of a level; the level controller hands the chosen variant's one to
/// the wave spawning and the win check.
class LevelInfo : public engine::Component {
public:
    /// The variant's waves, played in order.
    std::vector<Bowline::WaveInfos> WaveInfos;
};

} // namespace Kel::Bowline
