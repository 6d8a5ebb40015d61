#pragma once

#include "engine/scene/Component.h"
#include "levels/SpawnPointArea.h"

namespace Kel::Bowline {

/// Marks a group of spawn markers in the scene: its object's children are the positions of
/// the area, in child order.
class SpawnParent : public engine::Component {
public:
    SpawnPointArea TargetArea = SpawnPointArea::Mid5HorizontalMidPositionZ;
};

} // namespace Kel::Bowline
