#pragma once

#include "engine/scene/Component.h"

namespace Kel::Bowline {

/// Sits on each variant of a level; the level controller hands the chosen variant's one to
/// the wave spawning and the win check.
class LevelInfo : public engine::Component {};

} // namespace Kel::Bowline
