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
/// skill data in authored order; the arrow skills search the enemy layer.
Kel::Bowline::SkillManager* BuildLevelSkills(engine::SceneObject& root, const LevelData& level);

} // namespace content
