#pragma once

#include "content/AssetSources.h"

namespace content {

/// The layer every arrow's contact trigger flies on. It does not meet itself (the arrow
/// template sets that in the running world): a volley never hits itself.
inline constexpr int ArrowLayer = 9;

/// The templates of the small pooled objects, named after their PoolID members, each with a
/// PoolElement and starting inactive:
/// - "Arrow": shaft, head and fletching on a model child that the flight tilts, a trail, a
///   trigger collider on a child that relays its contacts, the decorations shown while it
///   carries a bomb, fire or lightning skill, and the point where its hit effect appears;
/// - "TrajectorySphere": a small white sphere, one dot of the aiming preview;
/// - "Dollar": a gold coin standing on its edge, the money pickup a kill throws out, with a
///   glint of white sparks on a child "Glint".
void AddArrowTemplates(AssetSources& sources);

} // namespace content
