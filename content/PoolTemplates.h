#pragma once

#include "content/AssetSources.h"

namespace content {

/// A template for every pool kind that has none yet, named after the kind ("ArrowHit", ...):
/// an object carrying a PoolElement and, for the effects, a particle system that plays a
/// small puff; the bomb's blast rolls out a part "Smoke" too, and lightning strikes as a
/// jagged "Bolt" from the sky with a "Flash" where it lands. Call it after the authored enemies,
/// arrows, pickups and icons are registered: a template already registered under a kind's name is
/// kept.
void AddPoolTemplates(AssetSources& sources);

} // namespace content
