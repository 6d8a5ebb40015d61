#pragma once

#include "content/AssetSources.h"

namespace content {

/// Plain stand-ins for the pooled objects, one template per pool kind named after it
/// ("Arrow", "EnemyLevel1", ...): an object carrying a PoolElement (and, for the effects, a
/// particle system that plays a small puff), so the pools can be filled before the real
/// arrows, enemies and effects exist. A template already registered under a kind's name is
/// kept.
void AddPoolTemplates(AssetSources& sources);

} // namespace content
