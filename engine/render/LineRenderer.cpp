/*
 * Keeps the points of a line and derives world-space points and evenly spaced dots from them on
 * request. DotPositions works on the result of WorldPositions, so the spacing is in world units
 * even when the points are kept in the object's space and the object is scaled. Nothing derived is
 * cached; each call walks the whole list again. The line is in the shared RenderRegistry only
 * while enabled.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/SceneObject.h"

#include <cmath>
#include <string>

namespace engine {

void LineRenderer::SetPosition(std::size_t index, Vector3 point) {
    ENGINE_REQUIRE(index < points_.size(),
                   "line on '" + Owner().Name() + "': cannot set point " + std::to_string(index) +
                       " of " + std::to_string(points_.size()) + "; set the point count first");
    points_[index] = point;
}

Vector3 LineRenderer::GetPosition(std::size_t index) const {
    ENGINE_REQUIRE_OR(index < points_.size(),
                      "line on '" + Owner().Name() + "': there is no point " +
                          std::to_string(index) + " of " + std::to_string(points_.size()),
                      Vector3::Zero());
    return points_[index];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace_)
        return points_;
    std::vector<Vector3> world;
    world.reserve(points_.size());
    const Transform& transform = GetTransform();
    for (Vector3 point : points_)
        world.push_back(transform.TransformPoint(point));
    return world;
}

void LineRenderer::SetWidth(float width) {
    ENGINE_REQUIRE(width >= 0.0f && std::isfinite(width),
                   "line on '" + Owner().Name() + "': the width must be 0 or more world units");
    width_ = width;
}

void LineRenderer::SetDotSpacing(float spacing) {
    ENGINE_REQUIRE(spacing > 0.0f && std::isfinite(spacing),
                   "line on '" + Owner().Name() + "': the dot spacing must be above 0");
    dotSpacing_ = spacing;
}

std::vector<Vector3> LineRenderer::DotPositions() const {
    const std::vector<Vector3> world = WorldPositions();
    std::vector<Vector3> dots;
    if (world.empty())
        return dots;
    dots.push_back(world.front());
    float untilNext = dotSpacing_; // distance still to go along the line to the next dot
    for (std::size_t i = 0; i + 1 < world.size() && dots.size() < MaxDots; ++i) {
        const Vector3 from = world[i];
        const float length = Vector3::Distance(from, world[i + 1]);
        // Written as a negation so that a NaN length is skipped too. Repeated points have no
        // direction to divide out, and skipping them leaves untilNext as it was.
        if (!(length > 0.0f))
            continue;
        const Vector3 direction = (world[i + 1] - from) / length;
        // Counted rather than summed, so a long segment cannot stall on rounding.
        std::size_t k = 0;
        for (float along = untilNext; along <= length && dots.size() < MaxDots;
             along = untilNext + dotSpacing_ * static_cast<float>(++k))
            dots.push_back(from + direction * along);
        // Carries the remainder over the corner so the spacing runs on: with spacing 0.25 and a
        // first segment of 0.6, dots fall at 0.25 and 0.5, k ends at 2, and 0.25 + 0.5 - 0.6 =
        // 0.15 is left to go on the next segment. A segment too short for a dot has k = 0 and just
        // shortens the distance.
        untilNext = untilNext + dotSpacing_ * static_cast<float>(k) - length;
    }
    return dots;
}

void LineRenderer::OnEnable() {
    RenderRegistry::Shared().Add(*this);
}

void LineRenderer::OnDisable() {
    RenderRegistry::Shared().Remove(*this);
}

} // namespace engine
