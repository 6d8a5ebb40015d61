#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

#include <cstddef>
#include <vector>

namespace engine {

/// A polyline through a list of points (the aiming arc), drawn as a band `width` world units
/// wide, solid or as a row of dots. Points are in world space, or in the object's own space
/// when UseWorldSpace is off.
class LineRenderer final : public Renderer {
public:
    static constexpr std::size_t MaxDots = 10000;

    std::size_t PositionCount() const { return points_.size(); }
    /// Grows with points at the origin or drops points from the end.
    void SetPositionCount(std::size_t count) { points_.resize(count); }
    /// An index past the end is logged and changes nothing.
    void SetPosition(std::size_t index, Vector3 point);
    /// An index past the end is logged and gives the origin.
    Vector3 GetPosition(std::size_t index) const;
    void SetPositions(std::vector<Vector3> points) { points_ = std::move(points); }
    const std::vector<Vector3>& Positions() const { return points_; }

    /// The points in world space, whichever space they are kept in.
    std::vector<Vector3> WorldPositions() const;

    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
    float Width() const { return width_; }
    /// World units; a negative or non-finite width is logged and refused.
    void SetWidth(float width);
    Color Colour() const { return colour_; }
    void SetColour(Color colour) { colour_ = colour; }

    bool Dotted() const { return dotted_; }
    void SetDotted(bool dotted) { dotted_ = dotted; }
    /// World units from one dot's centre to the next.
    float DotSpacing() const { return dotSpacing_; }
    /// A spacing not above 0 is logged and refused.
    void SetDotSpacing(float spacing);
    /// The dot centres in world space, every DotSpacing along the line from its first point,
    /// MaxDots at most.
    std::vector<Vector3> DotPositions() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector3> points_;
    bool useWorldSpace_ = true;
    float width_ = 0.1f;
    Color colour_ = Color::White();
    bool dotted_ = false;
    float dotSpacing_ = 0.25f;
};

} // namespace engine
