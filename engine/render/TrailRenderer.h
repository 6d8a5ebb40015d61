#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

#include <deque>

namespace engine {

/// A fading streak behind a moving object (an arrow in flight): each frame, after everything
/// has moved, it records its object's world position and drops the points that have lived
/// Time() seconds of game time. The points go when the trail is disabled, so an object taken
/// from a pool does not streak from where it was before.
class TrailRenderer final : public Renderer {
public:
    struct Point {
        Vector3 position;
        double time = 0.0; ///< game time when recorded
    };

    /// Seconds a point lives; 0 shows no trail.
    float Time() const { return time_; }
    /// A negative or non-finite time is logged and refused.
    void SetTime(float seconds);
    float Width() const { return width_; }
    void SetWidth(float width);
    Color Colour() const { return colour_; }
    void SetColour(Color colour) { colour_ = colour; }
    /// World units the object must move before another point is recorded.
    float MinVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float distance);

    /// While off, no new points are recorded; the old ones still fade out.
    bool Emitting() const { return emitting_; }
    void SetEmitting(bool emitting) { emitting_ = emitting; }
    void Clear() { points_.clear(); }

    /// Oldest first, in world space.
    const std::deque<Point>& Points() const { return points_; }

protected:
    void OnEnable() override;
    void OnLateFrame() override;
    void OnDisable() override;

private:
    std::deque<Point> points_;
    float time_ = 0.2f;
    float width_ = 0.1f;
    Color colour_ = Color::White();
    float minVertexDistance_ = 0.05f;
    bool emitting_ = true;
};

} // namespace engine
