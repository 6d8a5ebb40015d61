#pragma once

#include "content/AssetSources.h"

namespace content {

/// The skills' pictures, painted in code and added to the sprites by name: "skill_bomb",
/// "skill_fire", "skill_lightning", "skill_rain", "skill_turret", "skill_saw",
/// "skill_revive" and "skill_cooldown". Each is a coloured emblem on a round badge, so that a
/// card and a symbol in the skill row read at a glance.
void AddSkillIcons(AssetSources& sources);

} // namespace content
