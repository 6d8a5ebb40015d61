#pragma once

#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/archery/LaunchData.h"
#include "game/archery/ShotCalculator.h"

#include <cstdint>

namespace Kel::Bowline {

/// Draws, every frame, the ballistic arc between two points with a line renderer, start point
/// included. Uses the ShotCalculator on its own object.
class TrajectoryController : public engine::Component {
public:
    engine::Ref<engine::Transform> shotStartPosition;
    engine::Ref<engine::Transform> shotEndPosition;
    /// Apex of the arc above its start, world units (drawn 0.1 lower).
    float maxHeight = 0.0f;
    engine::Ref<engine::LineRenderer> lineRenderer;
    /// Segments of the line; it gets one point more.
    std::int32_t shotResolutiton = 10;
    /// Taken from the same object when the component is created.
    engine::Ref<ShotCalculator> shotCalculator;
    /// The arc drawn last.
    LaunchData targetLaunchData{engine::Vector3::Zero(), 0.0f};

protected:
    void OnCreate() override;
    void OnFrame() override;
};

} // namespace Kel::Bowline
