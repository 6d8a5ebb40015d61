/*
 * Recomputes the arc each frame from the current places of both points, then samples it at even
 * time steps into the line renderer. The calculator is fetched once at creation, so it must
 * already be on the object by then.
 */
#include "game/archery/TrajectoryController.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

#include <cstddef>

namespace Kel::Bowline {

void TrajectoryController::OnCreate() {
    shotCalculator = Owner().GetComponent<ShotCalculator>();
}

void TrajectoryController::OnFrame() {
    ShotCalculator* calculator = shotCalculator.Get();
    engine::Transform* start = shotStartPosition.Get();
    engine::Transform* end = shotEndPosition.Get();
    engine::LineRenderer* line = lineRenderer.Get();
    ENGINE_REQUIRE(calculator && start && end && line,
                   "TrajectoryController: needs a ShotCalculator on its object, both shot points "
                   "and a line renderer");
    ENGINE_REQUIRE(shotResolutiton > 0, "TrajectoryController: shotResolutiton must be above 0");

    const engine::Vector3 from = start->Position();
    targetLaunchData = calculator->CalculateLaunchData(from, end->Position(), maxHeight - 0.1f);
    const auto count = static_cast<std::size_t>(shotResolutiton);
    line->SetPositionCount(count + 1);
    // The bound is inclusive, so k = 0 gives the start and k = count the full flight time. With 10
    // segments and a 2 s flight, k = 5 samples the arc at 1 s.
    for (std::size_t k = 0; k <= count; ++k) {
        const float time =
            targetLaunchData.timeToTarget * static_cast<float>(k) / static_cast<float>(count);
        line->SetPosition(k, targetLaunchData.PositionAt(from, time, ShotCalculator::GravityY()));
    }
}

} // namespace Kel::Bowline
