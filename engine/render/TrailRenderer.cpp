/*
 * Records where an object has been as timed points in a ring buffer. Each late frame expires old
 * points from the front, then may add one at the back; the setters refuse values that would upset
 * those comparisons.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/RenderRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <cmath>
#include <utility>

namespace engine {

void TrailRenderer::SetTime(float seconds) {
    ENGINE_REQUIRE(seconds >= 0.0f && std::isfinite(seconds),
                   "trail on '" + Owner().Name() + "': the time must be 0 or more seconds");
    time_ = seconds;
}

void TrailRenderer::SetWidth(float width) {
    ENGINE_REQUIRE(width >= 0.0f && std::isfinite(width),
                   "trail on '" + Owner().Name() + "': the width must be 0 or more world units");
    width_ = width;
}

void TrailRenderer::SetMinVertexDistance(float distance) {
    ENGINE_REQUIRE(distance >= 0.0f && std::isfinite(distance),
                   "trail on '" + Owner().Name() +
                       "': the distance between points must be 0 or more world units");
    minVertexDistance_ = distance;
}

void TrailRenderer::PointList::PushBack(const Point& point) {
    // Full. The copy reads through the old ring, so spill_ and mask_ change only after it; 16 held
    // points move to 32 slots with mask 31.
    if (count_ == mask_ + 1) {
        // Unrolled into a ring twice the size, oldest first from slot 0.
        std::vector<Point> grown(static_cast<std::size_t>(count_) * 2);
        for (std::size_t i = 0; i < count_; ++i)
            grown[i] = (*this)[i];
        spill_ = std::move(grown);
        mask_ = static_cast<std::uint32_t>(spill_.size() - 1);
        first_ = 0;
    }
    // The mask wraps the slot: with first_ 14, five points and 16 slots, 19 becomes 3.
    Slots()[(first_ + count_) & mask_] = point;
    if (count_ == 0)
        oldestTime_ = point.time;
    newestPosition_ = point.position;
    ++count_;
}

void TrailRenderer::OnEnable() {
    RenderRegistry::Shared().Add(*this);
}

void TrailRenderer::OnLateFrame() {
    const double now = Runtime::Current().GetTime().GameTime();
    while (!points_.empty() && now - points_.OldestTime() >= time_)
        points_.PopFront();
    // Comes after the expiry loop, so a trail that stopped emitting still loses its old points.
    if (!emitting_ || time_ <= 0.0f)
        return;
    const Vector3 position = GetTransform().Position();
    if (points_.empty() ||
        Vector3::Distance(points_.NewestPosition(), position) >= minVertexDistance_)
        points_.PushBack({position, now});
}

void TrailRenderer::OnDisable() {
    RenderRegistry::Shared().Remove(*this);
    // The count resets but a grown ring is kept for the next use.
    points_.Clear();
}

} // namespace engine
