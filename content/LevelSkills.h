#pragma once

#include "content/LevelData.h"

namespace engine {
class SceneObject;
}
namespace Kel::Bowline {
class SkillManager;
}

namespace content {

/// The level's skill manager and one object per skill on offer, filled from the level's
/// skill data in authored order; the arrow skills search the enemy layer. The arrow rain's
/// emitter, the turret and the saw are built switched off at the level's places for them.
Kel::Bowline::SkillManager* BuildLevelSkills(engine::SceneObject& root, const LevelData& level);

} // namespace content
